#pragma once

// Shared set-up of the fuzz programs: one headless engine per process on a content folder that
// holds the repository's content plus a scratch folder for the input under test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {
class Engine;
}

namespace Fuzz {

/// A new headless engine for one input (the previous one is destroyed, so nothing one input loaded
/// or cached is seen by the next): content is a temporary folder that links every folder of the
/// repository's content/ and has a "fuzz/" folder for inputs; data goes to a temporary folder.
Platform::Engine& FreshEngine();
/// Destroys the engine FreshEngine made, if any. A target that builds a whole scene calls it before
/// it returns, so no engine is left for the process's exit, where the engine's own statics may be
/// gone before it.
void DropEngine();
/// Writes `data` to "fuzz/<name>" in the engine's content folder and returns the content-relative
/// path.
std::string WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size);
/// The engine's data folder.
const std::string& DataFolder();
/// Stops the process with a message on stderr: a finding for libFuzzer.
[[noreturn]] void Fail(const std::string& message);

} // namespace Fuzz
