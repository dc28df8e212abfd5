// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace toolpath {

// A position of the tool tip in program coordinates, in millimetres. On a
// lathe x is the radius (half of the programmed diameter), so that arcs are
// true circles; y is then always 0.
struct Point {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The plane of an arc, named by its horizontal and vertical axis; the arc is
// seen from the positive end of the third axis.
enum class Plane { XY, ZX, YZ };

enum class MoveKind { Rapid, Feed };

// Why the interpreter made a move.
enum class MoveCause {
    Program,  // a G00 to G03 block
    Cycle,    // one step of a canned cycle's hole
    Reference // the rapid to G28's intermediate point
};

// The circle of a G02/G03 move. The swept angle runs from the start's angle
// about the centre in the plane, clockwise or not; the axis normal to the
// plane moves linearly with the angle by `rise` (a helix).
// A tool as its T word wrote it: T0101 is 101, T1.5 is 1.5.
using ToolNumber = double;

struct Arc {
    Point centre;
    Plane plane = Plane::XY;
    bool clockwise = false;
    double radius = 0;          // the start point's distance to the centre
    double startAngle = 0;      // radians, of the start about the centre in the plane
    double sweep = 0;           // swept angle in radians, > 0 (a full circle is 2 pi)
    double rise = 0;            // end minus start along the plane's normal axis
    bool radiusWarning = false; // the end lies off the circle by more than 0.01 mm

    // Angles this close are one: what parts them is the rounding of the
    // angles' arithmetic, not the program.
    static constexpr double kAngleSlack = 1e-12;
};

// A straight or circular segment whose start and end are both known; moves
// from or to an unknown position are not reported.
struct Move {
    std::uint64_t line = 0; // 1-based line number of the block
    MoveKind kind = MoveKind::Rapid;
    MoveCause cause = MoveCause::Program;
    Point start;
    Point end;
    bool isArc = false;
    Arc arc;            // when isArc
    double length = 0;  // path length in mm (a helix's true length)
    double seconds = 0; // time taken; 0 for a feed move without a known feed
    // How many segments of one kind the move stands for: 1, or for the long
    // runs of pecks and repeated holes that are summed rather than walked, their
    // count (start and end then lie within the run, length and seconds are sums).
    std::uint64_t segments = 1;
    bool feedKnown = true; // false: a feed move with no feed (F never given, or G95 with S 0)
    double feed = 0;       // the F in effect, in mm per minute or per revolution as programmed
    bool feedPerRevolution = false;
    double spindle = 0;  // rev/min in effect at the move's start
    ToolNumber tool = 0; // see toolPending
    // True while the program has named a tool with T but has not (yet) changed
    // tools with M06: whether `tool` holds is settled by the next ToolRule.
    bool toolPending = false;
};

// One hole of a canned cycle (its moves are reported as Moves of cause Cycle).
struct Hole {
    std::uint64_t line = 0;
    std::uint64_t count = 1; // more than one for a run of repeats reported at once
    int cycle = 81;          // the G code: 73, 74, 76, 81 .. 89
    bool positionKnown = false;
    Point position; // the hole's X Y and its bottom Z, when known
};

struct Dwell {
    std::uint64_t line = 0;
    double seconds = 0;
};

// A tool becomes the one in use: at M06, or (tentatively, `pending`) at a T
// word of a program that has not used M06 so far.
struct ToolChange {
    std::uint64_t line = 0;
    ToolNumber tool = 0;
    bool pending = false;
};

// How the pending tools of one program are settled, at the program's first
// M06 or at its end: with M06 the pending moves belong to tool 0; without,
// each keeps the tool it was reported with.
enum class ToolRule { ChangeAtToolWord, ChangeAtM06 };

struct ProgramStart {
    std::uint64_t line = 0;
    double number = 0; // the O number as written (O0100 is 100)
};

// A block the interpreter does not follow: it changed no state.
struct NotEvaluated {
    std::uint64_t line = 0;
    std::string_view text;   // the line's bytes as read (CP932), possibly cut after 16 KiB
    std::string_view reason; // a short English text
};

enum class Units { Metric, Inch };

// Figures about the whole text, reported once at its end.
struct TextSummary {
    std::uint64_t lines = 0;
    std::uint64_t blocks = 0; // lines with anything outside comments
    bool metricUsed = false;  // an evaluated block with a length or F under G21
    bool inchUsed = false;    // ... under G20
};

// Receives what the interpreter finds, in program order. Every handler has an
// empty default, so a consumer takes only what it needs. Views passed in are
// valid only during the call.
class ToolpathConsumer {
  public:
    virtual ~ToolpathConsumer() = default;
    virtual void OnProgram(const ProgramStart&) {}
    virtual void OnMove(const Move&) {}
    virtual void OnHole(const Hole&) {}
    virtual void OnDwell(const Dwell&) {}
    virtual void OnToolChange(const ToolChange&) {}
    virtual void OnToolRule(ToolRule) {}
    virtual void OnNotEvaluated(const NotEvaluated&) {}
    virtual void OnEnd(const TextSummary&) {}
};

} // namespace toolpath
