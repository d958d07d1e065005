#pragma once

/// What this binary is: the project's version and the commit it was built from ("unknown" when the
/// tree had neither git nor a COMMIT file). Written at build time by cmake/BuildInfo.cmake.
struct BuildInfo {
    static const char* Version();
    static const char* Commit();
};
