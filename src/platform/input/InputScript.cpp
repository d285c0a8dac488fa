/*
 * Turns JSON text into a list of timed finger and back-key events and writes such a list back out.
 * Load reads a file and hands its text to Parse, which checks entries in file order while
 * remembering which fingers are down and the latest time and frame seen. Save goes the other way
 * through ToJson. Parsing stops at the first bad entry, and the caller's script is replaced only
 * once the whole text has passed.
 */
#include "platform/input/InputScript.h"

#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialization.h"

namespace Platform {

namespace {

// Gives the entry number counted from 1 for people and the JSON path counted from 0: index 0 with
// "time" becomes "entry 1 (/0/time)", and with an empty member "entry 1 (/0)".
std::string Where(std::size_t index, std::string_view member) {
    if (member.empty()) return fmt::format("entry {} (/{})", index + 1, index);
    return fmt::format("entry {} (/{}/{})", index + 1, index, member);
}

} // namespace

bool InputScript::Parse(std::string_view text, InputScript& out, std::string& error) {
    nlohmann::json root;
    std::string parseError;
    if (!ParseJson(text, root, parseError, "")) {
        // The depth limit is told apart from other syntax errors by searching the parser's
        // message, so this phrase must keep matching the wording ParseJson uses.
        error = parseError.find("nested deeper") != std::string::npos
                    ? "not valid JSON (nested deeper than " + std::to_string(maxJsonDepth) + " levels)"
                    : "not valid JSON";
        return false;
    }
    if (!root.is_array()) {
        error = "expected a JSON array of finger events";
        return false;
    }
    InputScript script;
    script.events.reserve(root.size());
    // Fingers down after the entries read so far. A script may end with some still in here; that
    // is not an error.
    std::set<int> down;
    double lastTime = 0;
    std::int64_t lastFrame = 0;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const nlohmann::json& e = root[i];
        // Returns false so that each check can set the error and leave Parse in one statement.
        auto fail = [&](std::string_view member, const std::string& problem) {
            error = Where(i, member) + ": " + problem;
            return false;
        };
        if (!e.is_object())
            return fail({},
                        "expected an object with \"time\" or \"frame\", \"finger\", \"phase\", \"x\", \"y\"");
        InputScriptEvent ev;
        bool hasTime = e.contains("time"), hasFrame = e.contains("frame");
        // Equal flags mean both members are present or neither is, and both cases are refused.
        if (hasTime == hasFrame) return fail({}, "expected exactly one of \"time\" and \"frame\"");
        if (hasTime) {
            const auto& t = e["time"];
            if (!JsonToFloat(t, ev.time) || ev.time < 0)
                return fail("time", "expected a non-negative number of seconds");
            // Equal times pass, so several fingers can act at the same moment: 0.1, 0.1, 0.2 is
            // accepted, 0.2, 0.1 is not. Times are compared only with times and frames only with
            // frames, so a mixed script gets no check between the two kinds.
            if (ev.time < lastTime)
                return fail("time",
                            fmt::format("{} is earlier than a previous event ({})", ev.time, lastTime));
            lastTime = ev.time;
        } else {
            const auto& f = e["frame"];
            if (!JsonToInteger(f, ev.frame) || ev.frame < 0)
                return fail("frame", "expected a non-negative integer");
            if (ev.frame < lastFrame)
                return fail("frame",
                            fmt::format("{} is earlier than a previous event ({})", ev.frame, lastFrame));
            lastFrame = ev.frame;
        }
        if (e.contains("key")) {
            for (const char* member : {"finger", "phase", "x", "y", "rx", "ry"})
                if (e.contains(member)) return fail(member, "a \"key\" event has no finger, phase or place");
            // The type is tested first because get<std::string>() throws on a value that is not a
            // string.
            if (!e["key"].is_string() || e["key"].get<std::string>() != "Back")
                return fail("key", "expected \"Back\"");
            ev.backKey = true;
            script.events.push_back(ev);
            continue;
        }
        // The contains test has to come first: operator[] on a const JSON object must not be given
        // a missing key.
        if (!e.contains("finger") || !JsonToInteger(e["finger"], ev.finger) || ev.finger < 0 ||
            ev.finger > 1000)
            return fail("finger", "expected an integer from 0 to 1000");
        if (!e.contains("phase") || !e["phase"].is_string())
            return fail("phase", "expected \"Began\", \"Moved\", \"Ended\" or \"Canceled\"");
        std::string phase = e["phase"].get<std::string>();
        if (phase == "Began")
            ev.phase = TouchPhase::Began;
        else if (phase == "Moved")
            ev.phase = TouchPhase::Moved;
        else if (phase == "Ended")
            ev.phase = TouchPhase::Ended;
        else if (phase == "Canceled")
            ev.phase = TouchPhase::Canceled;
        else
            return fail("phase",
                        // Quoted as JSON, so a control character in it cannot break the line.
                        fmt::format("unknown phase {} (expected Began, Moved, Ended or Canceled)",
                                    nlohmann::json(phase).dump(-1, ' ', true,
                                                               nlohmann::json::error_handler_t::replace)));
        const bool pixels = e.contains("x") || e.contains("y");
        // With no place members at all this stays false, so the loop below reports the missing
        // "x". A mix such as "x" with "ry" counts as pixels and is refused next, naming "ry".
        ev.relative = !pixels && (e.contains("rx") || e.contains("ry"));
        if (pixels && (e.contains("rx") || e.contains("ry")))
            return fail(e.contains("rx") ? "rx" : "ry",
                        "expected either \"x\" and \"y\" or \"rx\" and \"ry\"");
        for (int axis = 0; axis < 2; ++axis) {
            if (ev.relative) {
                const char* name = axis == 0 ? "rx" : "ry";
                if (!e.contains(name) || !JsonToFloat(e[name], ev.position[axis]) || ev.position[axis] < 0 ||
                    ev.position[axis] > 1)
                    return fail(name, "expected a fraction of the screen from 0 to 1");
            } else {
                const char* name = axis == 0 ? "x" : "y";
                // Pixels get no range check, unlike fractions, since the screen size is not known
                // here.
                if (!e.contains(name) || !JsonToFloat(e[name], ev.position[axis]))
                    return fail(name, "expected a number of pixels");
            }
        }
        // Keeps each finger's events in a valid order: Began, Ended, Began passes for one finger,
        // while a second Began without an end, or a Moved before any Began, fails.
        if (ev.phase == TouchPhase::Began) {
            if (!down.insert(ev.finger).second)
                return fail("phase", fmt::format("finger {} is already down", ev.finger));
        } else if (!down.contains(ev.finger)) {
            return fail("phase", fmt::format("finger {} is not down", ev.finger));
        } else if (ev.phase != TouchPhase::Moved) {
            // Ended and Canceled both lift the finger, so the same number may begin again later.
            down.erase(ev.finger);
        }
        script.events.push_back(ev);
    }
    out = std::move(script);
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::string text;
    if (!Files::ReadText(path, text)) {
        error = "'" + path + "': cannot read the file";
        return false;
    }
    if (!Parse(text, out, error)) {
        // Puts the path before Parse's message, which already names the entry.
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

std::string InputScript::ToJson() const {
    std::string out = "[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputScriptEvent& e = events[i];
        nlohmann::json line = nlohmann::json::object();
        // A frame of 0 or more marks an event due by frame; the default of -1 selects the time
        // instead, so just one of the two members is written, as Parse requires.
        if (e.frame >= 0)
            line["frame"] = e.frame;
        else
            line["time"] = e.time;
        if (e.backKey) {
            line["key"] = "Back";
        } else {
            line["finger"] = e.finger;
            line["phase"] = std::string(EnumToString(e.phase));
            // Floats written as floats: the shortest text that reads back to the same value.
            line[e.relative ? "rx" : "x"] = e.position.x;
            line[e.relative ? "ry" : "y"] = e.position.y;
        }
        // The comma goes before every entry but the first, so none trails the last one; an empty
        // script comes out as "[]" and a newline.
        out += i == 0 ? "\n  " : ",\n  ";
        out += line.dump();
    }
    out += events.empty() ? "]\n" : "\n]\n";
    return out;
}

bool InputScript::Save(const std::string& path) const {
    if (!Files::WriteAtomic(path, ToJson())) {
        Log::Error("Input script: cannot write '{}'", path);
        return false;
    }
    return true;
}

} // namespace Platform
