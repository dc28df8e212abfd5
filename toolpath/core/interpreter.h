// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "block_scanner.h"
#include "nc_block.h"
#include "toolpath_events.h"
#include "toolpath_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace toolpath {

// Where the tool tip is, axis by axis (x y z); an axis may be unknown.
struct Position {
    std::array<double, 3> v{};
    std::array<bool, 3> known{};
    bool AllKnown() const { return known[0] && known[1] && known[2]; }
};

// The data of a canned cycle, modal until the cycle is cancelled.
struct CycleData {
    double bottom = 0, level = 0, peck = 0, dwellMs = 0; // Z, R, |Q| (mm), P
    bool hasBottom = false, hasLevel = false, hasPeck = false, hasDwell = false;
    double initial = 0; // Z when the cycle was named
    bool initialKnown = false;
};

// The modal state of the control, as an O word resets it.
struct ModalState {
    int motion = 0; // 0..3
    int cycle = 0;  // 0, or the canned cycle in effect
    int plane = 17;
    bool inch = false;
    bool incremental = false;
    bool perRevolution = false;
    bool returnToInitial = true;  // G98 on a mill
    bool constantSurface = false; // G96 on a lathe
    double feed = 0;              // mm per minute or revolution; 0: not known
    double rpm = 0;               // the G97 speed
    double surfaceSpeed = 0;      // the G96 speed, m/min (ft/min under G20)
    double spindleCap = 0;        // the last G50 S, when hasSpindleCap
    bool hasSpindleCap = false;
    Position position;
    CycleData cycleData;
    ToolNumber tool = 0;
    ToolNumber selectedTool = 0;
    bool toolChangeSeen = false; // an M06 in this program
    bool toolPending = false;    // a T word before any M06 in this program
};

// Follows the blocks of a text and reports moves and the rest to a consumer.
class Interpreter final {
  public:
    Interpreter(const ToolpathSettings& settings, ToolpathConsumer& consumer);

    // One line, with the words the scanner read from it.
    void Line(std::string_view text, const BlockScanner& scanner);
    // After the last line.
    void Finish();

  private:
    enum class PlanKind { None, Dwell, Reference, Forget, Straight, Arc, Holes };
    // What a block will do, made for every block: the arc is set up only
    // for an arc, so that the rest is set up quickly.
    struct Plan {
        Plan() {}
        PlanKind kind = PlanKind::None;
        Position target;
        std::array<bool, 3> named{};
        double dwellSeconds = 0;
        double holes = 0;
        std::optional<Arc> arc;
    };

    ModalState Fresh() const;
    bool MayRefuse(const NcBlock& block) const;
    void ApplyModes(const NcBlock& block, ModalState& state) const;
    void ApplyCycleData(const NcBlock& block, ModalState& state) const;
    std::string_view PlanBlock(const NcBlock& block, const ModalState& state, Plan& plan) const;
    std::string_view PlanArc(const NcBlock& block, const ModalState& state, Plan& plan) const;
    std::string_view PlanHoles(const NcBlock& block, const ModalState& state, Plan& plan) const;
    bool AxisTarget(const NcBlock& block, const ModalState& state, Plan& plan) const;
    // A length word in mm, as LongLength reads it; inline for the common
    // words that need no long double.
    double Length(const NcBlock& block, char letter, bool inch) const {
        const WordValue& word = block.Word(letter);
        double value = 0;
        if (!inch && (word.point ? word.AsDouble(value)
                                 : word.CountAsDouble(m_settings.incrementDecimals, value)))
            return value;
        return LongLength(block, letter, inch);
    }
    double LongLength(const NcBlock& block, char letter, bool inch) const;
    double DwellSeconds(const NcBlock& block) const;
    void NotEvaluatedBlock(std::string_view text, std::string_view reason);
    void SettleTools();
    void ChangeTools(const NcBlock& block);
    void NoteUnits(const NcBlock& block);
    void RunPlan(const NcBlock& block, const Plan& plan);

    // Motion, with the moves reported when both ends are known.
    void MoveTo(MoveKind kind, MoveCause cause, const Position& target);
    void ArcTo(const Position& target, const Arc& arc);
    void Report(Move& move, const Position& from, std::uint64_t segments);
    double SpindleAt(const Position& from) const;
    void ReportDwell(double seconds);

    // Canned cycles.
    void MakeHoles(const NcBlock& block, double count);
    void MakeHole(double x, bool xKnown, double y, bool yKnown);
    void Drill(double level, double bottom, bool known);
    void Pecks(double level, double bottom);
    void PeckStep(double level, double last, double next);
    void SummedPecks(double level, double first, double steps);

    // The move of MoveTo, kept so that it is not set up anew (it is large)
    // for every block; MoveTo and Report set every field but the arc's.
    Move m_straightMove;
    ToolpathSettings m_settings;
    ToolpathConsumer& m_consumer;
    bool m_lathe;
    ModalState m_state;
    TextSummary m_summary;
    std::uint64_t m_line = 0;
    // Moves stand for this many when a run of repeated holes is summed.
    double m_weight = 1;
};

} // namespace toolpath
