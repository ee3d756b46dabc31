/*
 * Returns the paths that the build supplies as macros, fixed at compile time.
 */
#include "support/TestPaths.h"

namespace testsupport {
const char* ProgramPath() {
    return QUENLOW_PROGRAM;
}
const char* TestDataDir() {
    return QUENLOW_TEST_DATA_DIR;
}
const char* SourceDir() {
    return QUENLOW_SOURCE_DIR;
}
}  // namespace testsupport
