// The password decisions against a platform that records every question in
// order and answers as the test sets it up.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/saver/password_rules.h"

namespace {

// Its defaults describe a system where the question goes all the way through: the right platform,
// a key that opens, a nonzero value, a library with its entry and the answer 1. A test therefore
// changes just the answer it is about, and the list of calls shows how far the decision then went.
struct FakeCheckPlatform final : PasswordCheckPlatform {
    uint32_t answerPlatformId = windows95Family;
    bool keyOpens = true;
    bool valueReads = true;
    uint32_t storedValue = 1;
    bool libraryLoads = true;
    bool entryExists = true;
    int32_t checkAnswer = 1;

    const bool* verifying = nullptr;  // the flag under test, watched during the calls
    std::vector<std::string> calls;
    std::vector<int> flagDuringCall;
    // Starts nonzero so that a run that never reaches readUsePassword cannot pass for one that
    // handed over a zero.
    uint32_t valueOnEntry = 0xDEADBEEF;

    // Both lists grow by one in each call, so the same index in calls and flagDuringCall speaks of
    // the same question. The flag is stored as 0 or 1, or as -1 while no flag is watched.
    void record(const char* name) {
        calls.push_back(name);
        flagDuringCall.push_back(verifying ? *verifying : -1);
    }
    uint32_t platformId() override {
        record("platformId");
        return answerPlatformId;
    }
    bool openDesktopKey() override {
        record("openKey");
        return keyOpens;
    }
    bool readUsePassword(uint32_t* value) override {
        record("readValue");
        // Taken before the answer overwrites it. When the read fails the caller's variable is left
        // as it came, so storedValue cannot leak into that case.
        valueOnEntry = *value;
        if (valueReads) *value = storedValue;
        return valueReads;
    }
    void closeDesktopKey() override { record("closeKey"); }
    bool loadCheckLibrary() override {
        record("load");
        return libraryLoads;
    }
    bool findCheckEntry() override {
        record("find");
        return entryExists;
    }
    int32_t callCheck() override {
        record("call");
        return checkAnswer;
    }
    void freeCheckLibrary() override { record("free"); }
};

using Calls = std::vector<std::string>;

struct CheckRun {
    int32_t result;
    bool flagAfter;
};

// The decision and the platform get the same flag, which lets record see its state in the middle
// of the run as well as after it. The flag is a local, so the platform may record through it only
// until this returns; the tests use a new platform for each run.
CheckRun runCheck(FakeCheckPlatform& platform, SaverMode mode = SaverMode::FullScreen) {
    bool verifying = false;
    platform.verifying = &verifying;
    const int32_t result = decideCloseWithPassword(mode, platform, &verifying);
    return CheckRun{result, verifying};
}

// A result of 1 lets the saver close. The empty list of calls shows that the mode is tested ahead
// of everything else, even the platform id.
TEST(PasswordCheck, OnlyTheFullScreenSaverAsksAtAll) {
    for (SaverMode mode : {SaverMode::Preview, SaverMode::Configure, SaverMode::ChangePassword}) {
        FakeCheckPlatform platform;
        const CheckRun run = runCheck(platform, mode);
        EXPECT_EQ(run.result, 1);
        EXPECT_FALSE(run.flagAfter);
        EXPECT_EQ(platform.calls, Calls{}) << static_cast<int>(mode);
    }
}

TEST(PasswordCheck, OutsideTheWindows95FamilyTheRegistryIsNeverRead) {
    for (uint32_t id : {0u, 2u, 3u, 0xFFFFFFFFu}) {
        FakeCheckPlatform platform;
        platform.answerPlatformId = id;
        const CheckRun run = runCheck(platform);
        EXPECT_EQ(run.result, 1) << id;
        EXPECT_FALSE(run.flagAfter) << id;
        EXPECT_EQ(platform.calls, Calls{"platformId"}) << id;
        // The braces make a list of one element with the value 0, not an empty list: the flag was
        // still false during the single question asked.
        EXPECT_EQ(platform.flagDuringCall, std::vector<int>{0}) << "set before the platform test, id " << id;
    }
}

TEST(PasswordCheck, WithoutAPasswordTheSaverClosesAndNoLibraryIsLoaded) {
    struct Case {
        const char* what;
        bool keyOpens;
        bool valueReads;
        uint32_t value;
        Calls calls;
    };
    // The key is closed exactly where it was opened. The first row has no closeKey because openKey
    // failed; the other two end with it, whether or not the value could be read. In the second row
    // the fake holds a 1 that it does not deliver, so the result must not depend on it.
    const Case cases[] = {
        {"no desktop key", false, true, 1, {"platformId", "openKey"}},
        {"value missing or longer than 4 bytes", true, false, 1, {"platformId", "openKey", "readValue", "closeKey"}},
        {"value 0", true, true, 0, {"platformId", "openKey", "readValue", "closeKey"}},
    };
    for (const Case& c : cases) {
        FakeCheckPlatform platform;
        platform.keyOpens = c.keyOpens;
        platform.valueReads = c.valueReads;
        platform.storedValue = c.value;
        const CheckRun run = runCheck(platform);
        EXPECT_EQ(run.result, 1) << c.what;
        EXPECT_FALSE(run.flagAfter) << c.what;
        EXPECT_EQ(platform.calls, c.calls) << c.what;
    }
}

TEST(PasswordCheck, TheValueIsReadIntoABufferThatStartsAtZero) {
    FakeCheckPlatform platform;
    platform.storedValue = 0;
    runCheck(platform);
    EXPECT_EQ(platform.valueOnEntry, 0u);
}

TEST(PasswordCheck, AnyNonzeroValueAsksTheSystemAndItsAnswerDecides) {
    // The order matters here: the key is closed once the entry is found and before the check is
    // called, and the library is freed only after the check has answered.
    const Calls asked = {"platformId", "openKey", "readValue", "load", "find", "closeKey", "call", "free"};
    // The whole 32-bit value counts. 0x100 has a low byte of zero and 0x80000000 is negative when
    // read as signed, so a test of one byte or of "greater than zero" would miss them.
    for (uint32_t value : {1u, 0x31u, 0x100u, 0x80000000u}) {
        // The answer has to come back as it is: -1 and 7 would show up a result reduced to 0 or 1.
        for (int32_t answer : {0, 1, -1, 7}) {
            FakeCheckPlatform platform;
            platform.storedValue = value;
            platform.checkAnswer = answer;
            const CheckRun run = runCheck(platform);
            EXPECT_EQ(run.result, answer) << value;
            EXPECT_FALSE(run.flagAfter) << value << " " << answer;
            EXPECT_EQ(platform.calls, asked) << value;
        }
    }
}

TEST(PasswordCheck, TheFlagIsSetFromTheKeyToTheAnswer) {
    FakeCheckPlatform platform;
    // With the answer 0 the result is not the usual 1, and the flag must be cleared on that way
    // out too.
    platform.checkAnswer = 0;
    const CheckRun run = runCheck(platform);
    EXPECT_FALSE(run.flagAfter);
    // platformId, openKey, readValue, load, find, closeKey, call, free
    EXPECT_EQ(platform.flagDuringCall, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(PasswordCheck, AnUncheckablePasswordLetsTheSaverClose) {
    struct Case {
        const char* what;
        bool loads;
        bool found;
        Calls calls;
    };
    // What was acquired decides what is released. A library that did not load is not freed, one
    // that loaded without the entry is, and the key is closed in both rows before the decision
    // returns 1.
    const Case cases[] = {
        {"no PASSWORD.CPL", false, true, {"platformId", "openKey", "readValue", "load", "closeKey"}},
        {"no VerifyScreenSavePwd",
         true,
         false,
         {"platformId", "openKey", "readValue", "load", "find", "closeKey", "free"}},
    };
    for (const Case& c : cases) {
        FakeCheckPlatform platform;
        platform.libraryLoads = c.loads;
        platform.entryExists = c.found;
        platform.checkAnswer = 0;  // would keep the saver if it were asked
        const CheckRun run = runCheck(platform);
        EXPECT_EQ(run.result, 1) << c.what;
        EXPECT_FALSE(run.flagAfter) << c.what;
        EXPECT_EQ(platform.calls, c.calls) << c.what;
    }
}

// Messages go into the same list as the calls, so one comparison checks their wording and their
// place in the order.
struct FakeChangePlatform final : PasswordChangePlatform {
    bool libraryLoads = true;
    bool entryExists = true;
    std::vector<std::string> calls;

    bool loadChangeLibrary() override {
        calls.push_back("load");
        return libraryLoads;
    }
    bool findChangeEntry() override {
        calls.push_back("find");
        return entryExists;
    }
    void callChange() override { calls.push_back("call"); }
    void freeChangeLibrary() override { calls.push_back("free"); }
    void showError(const char* text) override { calls.push_back(std::string("show: ") + text); }
};

TEST(PasswordChange, CallsTheSystemAndReleasesTheLibrary) {
    FakeChangePlatform platform;
    EXPECT_TRUE(decidePasswordChange(platform));
    EXPECT_EQ(platform.calls, (Calls{"load", "find", "call", "free"}));
}

TEST(PasswordChange, MissingServicesAreReportedInTheSystemsOwnWords) {
    struct Case {
        bool loads;
        bool found;
        Calls calls;
    };
    // The texts are compared letter for letter, so these strings and the ones decidePasswordChange
    // shows have to change together. With the library loaded, the message comes before the free;
    // without it there is nothing to free.
    const Case cases[] = {
        {false, true, {"load", "show: File MPR.DLL not found! (This file needed for change password.)"}},
        {true,
         false,
         {"load", "find",
          "show: Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)",
          "free"}},
    };
    for (const Case& c : cases) {
        FakeChangePlatform platform;
        platform.libraryLoads = c.loads;
        platform.entryExists = c.found;
        EXPECT_FALSE(decidePasswordChange(platform));
        EXPECT_EQ(platform.calls, c.calls);
    }
}

}  // namespace
