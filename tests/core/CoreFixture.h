#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/EngineFixture.h"

namespace CoreTest {

/// An engine test with a content folder of its own, filled by the test.
class ContentTest : public Testing::EngineTest {
protected:
    /// Writes `text` to <content>/<relativePath> and restarts the engine on that content.
    void WriteContent(const std::string& relativePath, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(content.Path()) / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void UseWrittenContent() { RestartEngine(content.Path()); }

    Testing::TempDir content;
};

} // namespace CoreTest
