#pragma once

namespace Platform::Assertions {

/// Reports a failed engine invariant: one error line through the log with the condition, the
/// message, the file and the line. Called by GRAVIK_ASSERT; not for direct use.
void Failed(const char* condition, const char* message, const char* file, int line);
/// How many assertions failed since the process started (tests check that none did).
int FailureCount();

} // namespace Platform::Assertions

/// Checks an engine invariant in every build (the default preset included). A failure logs one
/// error naming the condition, `message`, the file and the line, and the expression yields false,
/// so the caller guards the release path: `if (!GRAVIK_ASSERT(ok, "why")) return;`.
#define GRAVIK_ASSERT(condition, message)                                                                    \
    ((condition) ? true : (::Platform::Assertions::Failed(#condition, message, __FILE__, __LINE__), false))
