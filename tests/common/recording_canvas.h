// A drawing layer that writes down every call, with the line's width, caps
// and colour and the brush state at each drawing call, and each text's
// style, so tests can check what the clock asks for. Handles
// are small numbers; the canvas knows which of them are alive. Where the
// build has a real drawing layer (common/inner_canvas.h), every call is also
// handed to it with its own handles, and the answers stay the recording's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/inner_canvas.h"
#include "core/canvas.h"

struct RecordedCall {
    std::string op;
    std::vector<double> args;  // the numeric arguments in call order
    uintptr_t target = 0;      // surface or graphics the call works on
    uintptr_t object = 0;      // brush, path, font, family or format
    std::u16string wideText;
    std::string text;
    // The line's width, colour and caps, or the brush's state, at a drawing call.
    float penWidth = 0;
    uint32_t penColor = 0;
    int startCap = -1;
    int endCap = -1;
    uint32_t brushColor = 0;
    uint32_t gradientFrom = 0;
    uint32_t gradientTo = 0;
    bool gradient = false;
    // A text's colour, background, anchor (-1: a text in a band) and clip
    // (four numbers a rectangle, as setClip's; clipped false: none).
    uint32_t textColor = 0;
    int textBackground = -1;
    int textAnchor = -1;
    bool clipped = false;
    std::vector<double> clip;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas() : inner(makeInnerCanvas()) {}
    ~RecordingCanvas() override { endInner(); }
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;

    std::vector<RecordedCall> calls;
    // Families createFontFamily finds; empty means every name is found.
    std::set<std::u16string> installedFamilies;
    bool anyFamilyInstalled = true;
    std::u16string matchedFace = u"Matched Face";
    std::set<uintptr_t> live;
    long long created = 0;
    long long released = 0;
    std::string releaseErrors;  // releases of handles that were not alive

    std::vector<RecordedCall> only(const std::string& op) const {
        std::vector<RecordedCall> found;
        for (const RecordedCall& call : calls)
            if (call.op == op) found.push_back(call);
        return found;
    }
    int count(const std::string& op) const { return static_cast<int>(only(op).size()); }
    // Index of the first call with this op at or after from, -1 when none.
    int indexOf(const std::string& op, int from = 0) const {
        for (int i = from; i < static_cast<int>(calls.size()); ++i)
            if (calls[i].op == op) return i;
        return -1;
    }
    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const RecordedCall& call : calls) names.push_back(call.op);
        return names;
    }
    void clear() { calls.clear(); }

    template <typename T>
    static uintptr_t id(T* handle) {
        return reinterpret_cast<uintptr_t>(handle);
    }

    // Handles the tests pass in as surfaces.
    static CanvasSurface* surface(uintptr_t n) { return reinterpret_cast<CanvasSurface*>(n); }

    // Surfaces are handles like the others; a size the test names in
    // failingSurfaceWidth is refused.
    int failingSurfaceWidth = -1;
    CanvasSurface* createSurface(int width, int height) override {
        const uintptr_t handle = width == failingSurfaceWidth ? 0 : make();
        add("createSurface", 0, handle).args = {double(width), double(height)};
        if (inner && handle) bind(handle, inner->createSurface(width, height), Kind::Surface);
        return reinterpret_cast<CanvasSurface*>(handle);
    }
    void deleteSurface(CanvasSurface* s) override {
        if (inner) inner->deleteSurface(unbind<CanvasSurface>(id(s)));
        drop("deleteSurface", id(s));
    }

    void copySurface(CanvasSurface* target, CanvasSurface* source, int width, int height) override {
        RecordedCall& call = add("copySurface", id(target), id(source));
        call.args = {static_cast<double>(width), static_cast<double>(height)};
        if (inner) inner->copySurface(in(target), in(source), width, height);
    }
    void copySurfaceArea(CanvasSurface* target, CanvasSurface* source, IntRect area) override {
        RecordedCall& call = add("copySurfaceArea", id(target), id(source));
        call.args = {double(area.x), double(area.y), double(area.width), double(area.height)};
        if (inner) inner->copySurfaceArea(in(target), in(source), area);
    }
    // Four numbers per rectangle, in order.
    void setClip(CanvasGraphics* graphics, const IntRect* rects, int count) override {
        RecordedCall& call = add("setClip", id(graphics));
        for (int i = 0; i < count; ++i)
            for (const int v : {rects[i].x, rects[i].y, rects[i].width, rects[i].height}) call.args.push_back(v);
        if (inner) inner->setClip(in(graphics), rects, count);
    }
    CanvasGraphics* createGraphics(CanvasSurface* s) override {
        const uintptr_t handle = make();
        add("createGraphics", id(s), handle);
        if (inner) bind(handle, inner->createGraphics(in(s)), Kind::Graphics);
        return reinterpret_cast<CanvasGraphics*>(handle);
    }
    void deleteGraphics(CanvasGraphics* graphics) override {
        if (inner) inner->deleteGraphics(unbind<CanvasGraphics>(id(graphics)));
        drop("deleteGraphics", id(graphics));
    }

    CanvasBrush* createSolidFill(uint32_t argb) override {
        const uintptr_t handle = make();
        brushes[handle] = Brush{argb, 0, 0, false};
        add("createSolidFill", 0, handle).args = {static_cast<double>(argb)};
        if (inner) bind(handle, inner->createSolidFill(argb), Kind::Brush);
        return reinterpret_cast<CanvasBrush*>(handle);
    }
    void setSolidFillColor(CanvasBrush* brush, uint32_t argb) override {
        brushes[id(brush)].color = argb;
        add("setSolidFillColor", 0, id(brush)).args = {static_cast<double>(argb)};
        if (inner) inner->setSolidFillColor(in(brush), argb);
    }
    CanvasBrush* createLineBrush(int x1, int y1, int x2, int y2, uint32_t argb1, uint32_t argb2) override {
        const uintptr_t handle = make();
        brushes[handle] = Brush{0, argb1, argb2, true};
        add("createLineBrush", 0, handle).args = {double(x1), double(y1), double(x2), double(y2), double(argb1),
                                                  double(argb2)};
        if (inner) bind(handle, inner->createLineBrush(x1, y1, x2, y2, argb1, argb2), Kind::Brush);
        return reinterpret_cast<CanvasBrush*>(handle);
    }
    void setLineColors(CanvasBrush* brush, uint32_t argb1, uint32_t argb2) override {
        brushes[id(brush)].from = argb1;
        brushes[id(brush)].to = argb2;
        add("setLineColors", 0, id(brush)).args = {double(argb1), double(argb2)};
        if (inner) inner->setLineColors(in(brush), argb1, argb2);
    }
    void deleteBrush(CanvasBrush* brush) override {
        if (inner) inner->deleteBrush(unbind<CanvasBrush>(id(brush)));
        drop("deleteBrush", id(brush));
    }

    void fillRectangle(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int w, int h) override {
        withBrush(add("fillRectangle", id(graphics), id(brush)), brush).args = {double(x), double(y), double(w),
                                                                               double(h)};
        if (inner) inner->fillRectangle(in(graphics), in(brush), x, y, w, h);
    }
    void fillEllipse(CanvasGraphics* graphics, CanvasBrush* brush, int x, int y, int w, int h) override {
        withBrush(add("fillEllipse", id(graphics), id(brush)), brush).args = {double(x), double(y), double(w),
                                                                             double(h)};
        if (inner) inner->fillEllipse(in(graphics), in(brush), x, y, w, h);
    }
    void drawEllipse(CanvasGraphics* graphics, int x, int y, int w, int h, float lineWidth, uint32_t argb) override {
        withLine(add("drawEllipse", id(graphics)), lineWidth, argb, LineCap::Flat, LineCap::Flat).args = {
            double(x), double(y), double(w), double(h)};
        if (inner) inner->drawEllipse(in(graphics), x, y, w, h, lineWidth, argb);
    }
    void drawLine(CanvasGraphics* graphics, const LineStroke& s) override {
        withLine(add("drawLine", id(graphics)), s.width, s.argb, s.startCap, s.endCap).args = {
            double(s.x1), double(s.y1), double(s.x2), double(s.y2)};
        if (inner) inner->drawLine(in(graphics), s);
    }

    CanvasFontFamily* createFontFamily(const char16_t* name) override {
        const bool found = anyFamilyInstalled || installedFamilies.count(name) != 0;
        const uintptr_t handle = found ? make() : 0;
        add("createFontFamily", 0, handle).wideText = name;
        // The recording decides what is installed; the layer may know the
        // family or not, and draws nothing for one it does not know.
        if (inner && handle) bind(handle, inner->createFontFamily(name), Kind::Family);
        return reinterpret_cast<CanvasFontFamily*>(handle);
    }
    void deleteFontFamily(CanvasFontFamily* family) override {
        if (inner) inner->deleteFontFamily(unbind<CanvasFontFamily>(id(family)));
        drop("deleteFontFamily", id(family));
    }
    CanvasStringFormat* createStringFormat() override {
        const uintptr_t handle = make();
        add("createStringFormat", 0, handle);
        if (inner) bind(handle, inner->createStringFormat(), Kind::Format);
        return reinterpret_cast<CanvasStringFormat*>(handle);
    }
    void setStringFormatAlign(CanvasStringFormat* format, TextAlignment align) override {
        add("setStringFormatAlign", 0, id(format)).args = {double(align)};
        if (inner) inner->setStringFormatAlign(in(format), align);
    }
    void setStringFormatLineAlign(CanvasStringFormat* format, TextAlignment align) override {
        add("setStringFormatLineAlign", 0, id(format)).args = {double(align)};
        if (inner) inner->setStringFormatLineAlign(in(format), align);
    }
    void deleteStringFormat(CanvasStringFormat* format) override {
        if (inner) inner->deleteStringFormat(unbind<CanvasStringFormat>(id(format)));
        drop("deleteStringFormat", id(format));
    }
    CanvasPath* createPath() override {
        const uintptr_t handle = make();
        add("createPath", 0, handle);
        if (inner) bind(handle, inner->createPath(), Kind::Path);
        return reinterpret_cast<CanvasPath*>(handle);
    }
    void addPathString(CanvasPath* path, const char16_t* text, int length, CanvasFontFamily* family, float emSize,
                       IntRect layout, CanvasStringFormat* format) override {
        RecordedCall& call = add("addPathString", id(path), id(family));
        call.wideText = text;
        call.args = {double(length),       double(emSize),        double(layout.x),  double(layout.y),
                     double(layout.width), double(layout.height), double(id(format))};
        if (inner) inner->addPathString(in(path), text, length, in(family), emSize, layout, in(format));
    }
    void fillPath(CanvasGraphics* graphics, CanvasBrush* brush, CanvasPath* path) override {
        withBrush(add("fillPath", id(graphics), id(brush)), brush).args = {double(id(path))};
        if (inner) inner->fillPath(in(graphics), in(brush), in(path));
    }
    void drawPath(CanvasGraphics* graphics, CanvasPath* path, float lineWidth, uint32_t argb) override {
        withLine(add("drawPath", id(graphics)), lineWidth, argb, LineCap::Flat, LineCap::Flat).args = {
            double(id(path))};
        if (inner) inner->drawPath(in(graphics), in(path), lineWidth, argb);
    }
    void deletePath(CanvasPath* path) override {
        if (inner) inner->deletePath(unbind<CanvasPath>(id(path)));
        drop("deletePath", id(path));
    }

    CanvasFont* createFont(const FontRequest& r) override {
        const uintptr_t handle = make();
        RecordedCall& call = add("createFont", 0, handle);
        call.args = {double(r.pixelHeight), double(r.weight), double(r.italic), r.angleDegrees,
                     double(r.quality)};
        call.wideText = r.family;
        if (inner) bind(handle, inner->createFont(r), Kind::Font);
        return reinterpret_cast<CanvasFont*>(handle);
    }
    void deleteFont(CanvasFont* font) override {
        if (inner) inner->deleteFont(unbind<CanvasFont>(id(font)));
        drop("deleteFont", id(font));
    }
    std::u16string matchedFaceName(CanvasSurface* s, CanvasFont* font) override {
        add("matchedFaceName", id(s), id(font));
        // The layer is asked too; the recording's name is what the drawing
        // code gets.
        if (inner) inner->matchedFaceName(in(s), in(font));
        return matchedFace;
    }
    // The text's font is the call's object.
    void textOut(CanvasSurface* s, const TextStyle& style, TextAnchor anchor, int x, int y, const char* text,
                 int length) override {
        RecordedCall& call = withText(add("textOut", id(s), id(style.font)), style);
        call.textAnchor = static_cast<int>(anchor);
        call.args = {double(x), double(y), double(length)};
        call.text = std::string(text, static_cast<size_t>(length));
        if (inner) inner->textOut(in(s), innerStyle(style), anchor, x, y, text, length);
    }
    void drawText(CanvasSurface* s, const TextStyle& style, IntRect band, const char* text, int length) override {
        RecordedCall& call = withText(add("drawText", id(s), id(style.font)), style);
        call.args = {double(length), double(band.x), double(band.y), double(band.width), double(band.height)};
        call.text = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
        if (inner) inner->drawText(in(s), innerStyle(style), band, text, length);
    }

private:
    // The layer behind the recording, and its handle for each of ours.
    enum class Kind { Surface, Graphics, Brush, Path, Family, Format, Font };
    struct InnerHandle {
        void* handle;
        Kind kind;
    };
    std::unique_ptr<Canvas> inner;
    std::map<uintptr_t, InnerHandle> innerOf;

    void bind(uintptr_t handle, void* innerHandle, Kind kind) {
        if (handle && innerHandle) innerOf[handle] = InnerHandle{innerHandle, kind};
    }
    template <typename T>
    T* unbind(uintptr_t handle) {
        auto found = innerOf.find(handle);
        if (found == innerOf.end()) return nullptr;
        T* innerHandle = static_cast<T*>(found->second.handle);
        innerOf.erase(found);
        return innerHandle;
    }
    // Ours to the layer's. A surface number the test made up gets a small
    // picture of the layer's on first use.
    template <typename T>
    T* in(T* handle) {
        auto found = innerOf.find(id(handle));
        return found == innerOf.end() ? nullptr : static_cast<T*>(found->second.handle);
    }
    CanvasSurface* in(CanvasSurface* handle) {
        if (!handle) return nullptr;
        auto found = innerOf.find(id(handle));
        if (found != innerOf.end()) return static_cast<CanvasSurface*>(found->second.handle);
        if (live.count(id(handle))) return nullptr;  // ours, but the layer could not make it
        CanvasSurface* picture = inner->createSurface(madeUpSurfaceSize, madeUpSurfaceSize);
        bind(id(handle), picture, Kind::Surface);
        madeUp.insert(id(handle));
        return picture;
    }
    std::set<uintptr_t> madeUp;  // surface numbers the test made up

    // A recording that released all the drawing code made must leave the
    // layer with nothing alive either; what the test itself left alive is
    // released here, so the layer ends clean in any case.
    void endInner() {
        if (!inner) return;
        for (uintptr_t handle : madeUp) inner->deleteSurface(unbind<CanvasSurface>(handle));
        const bool clockReleasedAll = live.empty();
        if (clockReleasedAll) expectInnerCanvasReleased(*inner);
        for (auto& entry : innerOf) {
            void* h = entry.second.handle;
            switch (entry.second.kind) {
            case Kind::Surface: inner->deleteSurface(static_cast<CanvasSurface*>(h)); break;
            case Kind::Graphics: inner->deleteGraphics(static_cast<CanvasGraphics*>(h)); break;
            case Kind::Brush: inner->deleteBrush(static_cast<CanvasBrush*>(h)); break;
            case Kind::Path: inner->deletePath(static_cast<CanvasPath*>(h)); break;
            case Kind::Family: inner->deleteFontFamily(static_cast<CanvasFontFamily*>(h)); break;
            case Kind::Format: inner->deleteStringFormat(static_cast<CanvasStringFormat*>(h)); break;
            case Kind::Font: inner->deleteFont(static_cast<CanvasFont*>(h)); break;
            }
        }
        innerOf.clear();
        if (!clockReleasedAll) expectInnerCanvasReleased(*inner);
    }

    struct Brush {
        uint32_t color;
        uint32_t from;
        uint32_t to;
        bool gradient;
    };
    std::map<uintptr_t, Brush> brushes;
    uintptr_t next = 1000;

    uintptr_t make() {
        const uintptr_t handle = next++;
        live.insert(handle);
        ++created;
        return handle;
    }
    void drop(const char* op, uintptr_t handle) {
        add(op, 0, handle);
        if (live.erase(handle) == 0) releaseErrors += std::string(op) + " of a dead handle; ";
        else ++released;
    }
    RecordedCall& add(const char* op, uintptr_t target = 0, uintptr_t object = 0) {
        RecordedCall call;
        call.op = op;
        call.target = target;
        call.object = object;
        calls.push_back(call);
        return calls.back();
    }
    static RecordedCall& withLine(RecordedCall& call, float width, uint32_t argb, LineCap startCap, LineCap endCap) {
        call.penWidth = width;
        call.penColor = argb;
        call.startCap = static_cast<int>(startCap);
        call.endCap = static_cast<int>(endCap);
        return call;
    }
    RecordedCall& withText(RecordedCall& call, const TextStyle& style) {
        if (style.font && !live.count(id(style.font))) releaseErrors += call.op + " in a dead font; ";
        call.textColor = style.argb;
        call.textBackground = static_cast<int>(style.background);
        call.clipped = style.clip.rects != nullptr;
        for (int i = 0; call.clipped && i < style.clip.count; ++i) {
            const IntRect& r = style.clip.rects[i];
            for (const int v : {r.x, r.y, r.width, r.height}) call.clip.push_back(v);
        }
        return call;
    }
    TextStyle innerStyle(const TextStyle& style) {
        TextStyle own = style;
        own.font = in(style.font);
        return own;
    }
    RecordedCall& withBrush(RecordedCall& call, CanvasBrush* brush) {
        const Brush& state = brushes[id(brush)];
        call.brushColor = state.color;
        call.gradientFrom = state.from;
        call.gradientTo = state.to;
        call.gradient = state.gradient;
        return call;
    }
};
