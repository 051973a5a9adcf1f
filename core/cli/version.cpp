// The program's version as the hosts print it for -version; the number is
// the project's, from the build.
#include "build_config.h"
#include "core/cli/hack_options.h"

const char* hackVersionLine() { return "Orlivane " ORLIVANE_VERSION; }
