// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace toolpath {
namespace {

// Builds the JSON in one string. m_fresh is true right after an opening bracket or a key, so the
// value that follows gets no leading comma. Close sets it false, so the next sibling gets one.
// Nesting is not checked: inside an object each Key must be followed by exactly one value.
class JsonWriter final {
  public:
    std::string& out() { return m_out; }
    void Key(std::string_view key) {
        Separator();
        m_out += '"';
        m_out.append(key);
        m_out += "\":";
        // The key's value comes next and must not be preceded by a comma.
        m_fresh = true;
    }
    void Open(char bracket) {
        Separator();
        m_out += bracket;
        m_fresh = true;
    }
    // A closing bracket never takes a comma; the value after it does.
    void Close(char bracket) {
        m_out += bracket;
        m_fresh = false;
    }
    void Number(double value) {
        Separator();
        // JSON has no NaN or infinity, so such a figure is written as null.
        m_out += std::isfinite(value) ? NumberText(value) : "null";
    }
    void Count(std::uint64_t value) {
        Separator();
        m_out += std::to_string(value);
    }
    void Integer(std::int64_t value) {
        Separator();
        m_out += std::to_string(value);
    }
    void Null() {
        Separator();
        m_out += "null";
    }
    // Bytes of 0x80 and up are copied unchanged, so the text must already be UTF-8.
    void String(std::string_view utf8) {
        Separator();
        m_out += '"';
        for (char c : utf8) {
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                m_out += escaped;
            } else {
                m_out += c;
            }
        }
        m_out += '"';
    }

  private:
    // A comma before every value but the first of an object or array.
    void Separator() {
        if (!m_fresh) m_out += ',';
        m_fresh = false;
    }

    std::string m_out;
    bool m_fresh = true;
};

void WritePair(JsonWriter& json, double min, double max) {
    json.Open('[');
    json.Number(min);
    json.Number(max);
    json.Close(']');
}

// x y z; on a lathe x is the diameter and y is null.
void WriteExtents(JsonWriter& json, const Extents& extents, Machine machine) {
    // Extents with no points are written as null rather than as an object of ranges.
    if (extents.empty) {
        json.Null();
        return;
    }
    const bool lathe = machine == Machine::Lathe;
    json.Open('{');
    json.Key("x");
    // X is doubled on a lathe, so a stored X range of 0..12.5 is written as [0,25].
    const double scale = lathe ? 2 : 1;
    WritePair(json, extents.min[0] * scale, extents.max[0] * scale);
    json.Key("y");
    if (lathe) {
        json.Null();
    } else {
        WritePair(json, extents.min[1], extents.max[1]);
    }
    json.Key("z");
    WritePair(json, extents.min[2], extents.max[2]);
    json.Close('}');
}

void WriteRange(JsonWriter& json, const Range& range) {
    if (range.empty) {
        json.Null();
        return;
    }
    json.Open('{');
    json.Key("min");
    json.Number(range.min);
    json.Key("max");
    json.Number(range.max);
    json.Close('}');
}

const char* UnitsText(const ToolpathFigures& figures) {
    // Units are "mixed" only when both were used; a program that used neither counts as mm.
    if (figures.inchUsed && figures.metricUsed) return "mixed";
    return figures.inchUsed ? "inch" : "mm";
}

void WriteTools(JsonWriter& json, const ToolpathFigures& figures) {
    json.Open('[');
    for (const ToolFigures& tool : figures.tools) {
        json.Open('{');
        json.Key("t");
        json.Number(tool.tool);
        json.Key("feed_length");
        json.Number(tool.feedLength);
        json.Key("feed_time");
        json.Number(tool.feedSeconds);
        json.Key("extents");
        WriteExtents(json, tool.feedExtents, figures.machine);
        json.Close('}');
    }
    json.Close(']');
}

void WriteNotEvaluated(JsonWriter& json, const ToolpathFigures& figures) {
    json.Open('[');
    for (const NotEvaluatedLine& entry : figures.notEvaluated) {
        json.Open('{');
        json.Key("line");
        json.Count(entry.line);
        json.Key("text");
        // Line text is converted from CP932 first, because String copies high bytes as they are.
        json.String(Cp932ToUtf8Lossy(entry.text));
        json.Key("reason");
        json.String(entry.reason);
        json.Close('}');
    }
    json.Close(']');
}

} // namespace

// The shortest digits that read back to the value, written without an
// exponent where that stays short (as printf's %g would choose).
std::string NumberText(double value) {
    // Negative zero compares equal to 0, so it is written as "0" too.
    if (value == 0) return "0"; // no "-0"
    char text[64];
    const double size = std::fabs(value);
    // Between 1e-5 and 1e17 the shortest round-trip digits are forced into fixed notation, so 0.5
    // is written as "0.5". Outside that span to_chars picks the shorter form, so 1e20 is written
    // as "1e+20".
    const bool plain = size >= 1e-5 && size < 1e17;
    const auto result =
        plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
              : std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The keys are written in a fixed order, with counts as integers and every length, time and rate
// through Number. The finished buffer is moved out, not copied.
std::string FiguresJson(const ToolpathFigures& figures) {
    JsonWriter json;
    json.Open('{');
    json.Key("lines");
    json.Count(figures.lines);
    json.Key("blocks");
    json.Count(figures.blocks);
    json.Key("programs");
    json.Open('[');
    for (double program : figures.programs)
        json.Number(program);
    json.Close(']');
    json.Key("units");
    json.String(UnitsText(figures));
    json.Key("extents");
    json.Open('{');
    json.Key("all");
    WriteExtents(json, figures.all, figures.machine);
    json.Key("feed");
    WriteExtents(json, figures.feed, figures.machine);
    json.Close('}');
    json.Key("length");
    json.Open('{');
    json.Key("rapid");
    json.Number(figures.rapidLength);
    json.Key("feed");
    json.Number(figures.feedLength);
    json.Close('}');
    json.Key("time");
    json.Open('{');
    json.Key("rapid");
    json.Number(figures.rapidSeconds);
    json.Key("feed");
    json.Number(figures.feedSeconds);
    json.Key("dwell");
    json.Number(figures.dwellSeconds);
    json.Key("total");
    json.Number(figures.TotalSeconds());
    json.Close('}');
    json.Key("feed");
    WriteRange(json, figures.feedRange);
    json.Key("spindle");
    WriteRange(json, figures.spindleRange);
    json.Key("tools");
    WriteTools(json, figures);
    json.Key("holes");
    json.Count(figures.holes);
    json.Key("radius_warnings");
    json.Count(figures.radiusWarnings);
    json.Key("no_feed_moves");
    json.Count(figures.noFeedMoves);
    json.Key("not_evaluated_count");
    json.Count(figures.notEvaluatedCount);
    json.Key("not_evaluated");
    WriteNotEvaluated(json, figures);
    json.Close('}');
    return std::move(json.out());
}

} // namespace toolpath
