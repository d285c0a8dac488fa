/*
 * Starts and stops the engine a test runs on and supplies its temporary folder, content paths and
 * nested JSON. RestartEngine replaces the engine but keeps dataDir, so data written by the old
 * engine is there for the new one.
 */
#include "support/EngineFixture.h"

#include <atomic>

#include <unistd.h>

namespace Testing {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path base = std::filesystem::temp_directory_path();
    // The process id keeps test processes running in parallel apart, and the counter separates
    // folders within one process.
    path = (base / ("gravik-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which would end the
    // program from a destructor.
    std::filesystem::remove_all(path, ec);
}

std::string NestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + "0" +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string RepoContent() {
    return std::string(GRAVIK_SOURCE_DIR) + "/content";
}
std::string TestContent() {
    return GRAVIK_TEST_CONTENT;
}

EngineTest::EngineTest() {
    RestartEngine();
}

EngineTest::~EngineTest() {
    engine.reset();
}

void EngineTest::UseTestContent() {
    RestartEngine(TestContent());
}

void EngineTest::RestartEngine(const std::string& contentPath, bool outcomeOnly) {
    // The old engine is destroyed before the new one is built, so the two never share the data
    // folder.
    engine.reset();
    Platform::EngineConfig config;
    config.outcomeOnly = outcomeOnly;
    config.contentPath = contentPath.empty() ? RepoContent() : contentPath;
    config.dataPath = dataDir.Path();
    // A fixed seed makes random choices repeat from run to run.
    config.seed = 12345;
    engine = std::make_unique<Platform::Engine>(config);
}

} // namespace Testing
