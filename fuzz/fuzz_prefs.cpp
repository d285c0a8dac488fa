// Preferences: loading a file and saving it again keeps every value it held, and a second round
// writes the very same text.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/engine/Files.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = Fuzz::DataFolder() + "/prefs.json";
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        // The inner scope closes the file, so the whole input is on disk before Preferences reads
        // it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << input;
    }
    Platform::Json original;
    std::string error;
    // False for text that does not parse as well as for valid JSON such as a list or a number.
    // Both cases must save as an empty object.
    bool isObject = Platform::ParseJson(input, original, error, "prefs.json") && original.is_object();

    Platform::Preferences first(path);
    if (!first.Save()) Fuzz::Fail("cannot save the preferences");
    std::string once;
    if (!Platform::Files::ReadText(path, once)) Fuzz::Fail("cannot read the saved preferences");
    Platform::Json saved;
    if (!Platform::ParseJson(once, saved, error, "prefs.json") || !saved.is_object())
        Fuzz::Fail("saved preferences are not a JSON object: " + once);
    // Compares parsed values, so the first save may change spacing or key order.
    if (isObject && saved != original) Fuzz::Fail("saving changed a value: " + once);
    if (!isObject && !saved.empty()) Fuzz::Fail("a file that is not an object left values: " + once);

    Platform::Preferences second(path);
    if (!second.Save()) Fuzz::Fail("cannot save the preferences again");
    std::string twice;
    // The second comparison is on the text itself: input that is already in saved form must come
    // back byte for byte.
    if (!Platform::Files::ReadText(path, twice) || twice != once)
        Fuzz::Fail("a second round changed the file: " + once + " -> " + twice);
    return 0;
}
