#pragma once

// Where the build put the program and the tests' own data. Kept out of the compile flags of
// every test so that another checkout's build can reuse the compiled tests.
namespace testsupport {
const char* ProgramPath();
const char* TestDataDir();
// The checkout's root, where src/ and app/ are.
const char* SourceDir();
}  // namespace testsupport
