// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpreter.h"

#include "decimal_powers.h"

#include <cmath>

namespace toolpath {
namespace {

constexpr double kMmPerInch = 25.4;

constexpr std::uint32_t Bit(char letter) {
    return std::uint32_t{1} << (letter - 'A');
}

constexpr std::uint32_t kLengthLetters = Bit('X') | Bit('Y') | Bit('Z') | Bit('U') | Bit('W') |
                                         Bit('I') | Bit('J') | Bit('K') | Bit('R') | Bit('Q') |
                                         Bit('F');

// A G50 block with S and nothing else but N sets the cap of G96.
bool IsSpeedCap(const NcBlock& block) {
    // "G50 S2000" and "N10 G50 S2000" qualify; "G50 X0 S2000" does not, because X is given, and
    // neither does a block with a second G word.
    return block.g.oneShot == 50 && block.gWords == 1 && block.Has('S') &&
           (block.given & ~(Bit('N') | Bit('G') | Bit('S'))) == 0;
}

} // namespace

Interpreter::Interpreter(const ToolpathSettings& settings, ToolpathConsumer& consumer)
    : m_settings(settings), m_consumer(consumer), m_lathe(settings.machine == Machine::Lathe),
      m_state(Fresh()) {}

ModalState Interpreter::Fresh() const {
    ModalState state;
    if (m_lathe) {
        state.plane = 18;
        state.perRevolution = true;
        // A lathe has no Y: it is always known, at 0.
        state.position.known[1] = true;
    }
    return state;
}

// A length word in mm: without a decimal point a count of the least
// increment (ten times finer under G20), inches times 25.4.
double Interpreter::LongLength(const NcBlock& block, char letter, bool inch) const {
    long double value = block.Value(letter);
    // With incrementDecimals 3, metric X1234 gives 1234 / 10^3 = 1.234 mm; under G20 it is over
    // 10^4, so 0.1234 in, which is 3.13436 mm. The power is exact, so the division rounds once.
    if (!block.Word(letter).point) {
        const auto decimals =
            static_cast<std::size_t>(m_settings.incrementDecimals + (inch ? 1 : 0));
        value /= kPowersOfTen[decimals];
    }
    if (inch) value *= static_cast<long double>(kMmPerInch);
    return static_cast<double>(value);
}

void Interpreter::Line(std::string_view text, const BlockScanner& scanner) {
    ++m_summary.lines;
    ++m_line;
    if (scanner.percentLine() || !scanner.hasContent()) return;
    ++m_summary.blocks;
    if (!scanner.reason().empty()) {
        NotEvaluatedBlock(text, scanner.reason());
        return;
    }
    const NcBlock& block = scanner.block();
    const bool programStart = block.Has('O');
    Plan plan;
    if (!programStart && !MayRefuse(block)) {
        // Nothing can refuse the block: its modes apply in place.
        ApplyModes(block, m_state);
        PlanBlock(block, m_state, plan);
    } else {
        // Modes go onto a copy, so a refused block leaves every mode as it was; an O word starts
        // from the fresh state instead.
        ModalState next = programStart ? Fresh() : m_state;
        ApplyModes(block, next);
        if (const std::string_view reason = PlanBlock(block, next, plan); !reason.empty()) {
            NotEvaluatedBlock(text, reason);
            return;
        }
        if (programStart) {
            // Runs while m_state still belongs to the old program, so its pending T word is
            // settled before the new program is reported.
            SettleTools();
            m_consumer.OnProgram(ProgramStart{m_line, block.DoubleValue('O')});
        }
        m_state = next;
    }
    // Tools, units and motion follow only once the block is accepted, and units are noted under
    // the modes this block just set.
    ChangeTools(block);
    NoteUnits(block);
    RunPlan(block, plan);
}

// Whether planning may refuse the block under the modes it sets: only arcs
// and canned cycles can be refused.
bool Interpreter::MayRefuse(const NcBlock& block) const {
    // G00 and G01 never refuse, while G02 and G03 may. G80 may refuse when the modal motion is an
    // arc, because its axis words are then planned as an arc. Any other code names a cycle.
    // Without a motion word, a modal cycle or arc may refuse.
    const int motion = block.g.motion;
    if (motion >= 0 && motion <= 3) return motion >= 2;
    if (motion == 80) return m_state.motion >= 2;
    if (motion > 0) return true;
    return m_state.cycle != 0 || m_state.motion >= 2;
}

// A T word still pending at the end fixes the tool rule before the summary is sent.
void Interpreter::Finish() {
    SettleTools();
    m_consumer.OnEnd(m_summary);
}

void Interpreter::NotEvaluatedBlock(std::string_view text, std::string_view reason) {
    m_consumer.OnNotEvaluated(NotEvaluated{m_line, text, reason});
}

void Interpreter::ApplyModes(const NcBlock& block, ModalState& state) const {
    const GroupCodes& g = block.g;
    if (g.units >= 0) state.inch = g.units == 20;
    if (g.plane >= 0) state.plane = g.plane;
    if (g.distance >= 0) state.incremental = g.distance == 91;
    // Per revolution is G99 on a lathe and G95 on a mill; any other code of the group sets per
    // minute.
    if (g.feedMode >= 0) state.perRevolution = g.feedMode == (m_lathe ? 99 : 95);
    if (g.returnLevel >= 0) state.returnToInitial = g.returnLevel == 98;
    if (g.spindleMode >= 0) state.constantSurface = g.spindleMode == 96;
    // G00 to G03 set the motion and cancel any cycle with its data; G80 cancels only the cycle and
    // keeps the motion.
    if (g.motion >= 0 && g.motion <= 3) {
        state.motion = g.motion;
        state.cycle = 0;
        state.cycleData = CycleData{};
    } else if (g.motion == 80) {
        state.cycle = 0;
        state.cycleData = CycleData{};
    } else if (g.motion > 0) {
        state.cycle = g.motion;
        state.cycleData.initial = state.position.v[2];
        state.cycleData.initialKnown = state.position.known[2];
    }
    if (block.Has('F')) {
        const double feed = block.DoubleValue('F');
        // F is read after this block's G20 or G21, so "G20 F10" is 254 mm; an F that is not above
        // 0 leaves the feed unknown.
        state.feed = feed > 0 ? feed * (state.inch ? kMmPerInch : 1) : 0;
    }
    if (block.Has('S')) {
        const double speed = block.DoubleValue('S');
        // The cap test comes first, so a lathe's G50 S is never taken as a speed; otherwise the
        // G96 or G97 just applied picks the field.
        if (m_lathe && IsSpeedCap(block)) {
            state.spindleCap = speed;
            state.hasSpindleCap = true;
        } else if (state.constantSurface) {
            state.surfaceSpeed = speed;
        } else {
            state.rpm = speed;
        }
    }
    // Cycle words are read from any block while a cycle is in effect, except one with a one-shot
    // code, so "G04 P500" does not replace the cycle's dwell.
    if (state.cycle != 0 && g.oneShot < 0) ApplyCycleData(block, state);
}

void Interpreter::ApplyCycleData(const NcBlock& block, ModalState& state) const {
    CycleData& data = state.cycleData;
    if (block.Has('Z')) {
        data.bottom = Length(block, 'Z', state.inch);
        data.hasBottom = true;
    }
    if (block.Has('R')) {
        data.level = Length(block, 'R', state.inch);
        data.hasLevel = true;
    }
    if (block.Has('Q')) {
        data.peck = std::fabs(Length(block, 'Q', state.inch));
        data.hasPeck = true;
    }
    if (block.Has('P')) {
        data.dwellMs = block.DoubleValue('P');
        data.hasDwell = true;
    }
}

// A T word selects; M06 changes. A program that has not used M06 changes at
// the T word, which stays pending until the program shows whether it uses M06.
void Interpreter::ChangeTools(const NcBlock& block) {
    ModalState& state = m_state;
    if (block.Has('T')) {
        state.selectedTool = static_cast<ToolNumber>(block.Value('T'));
        // Before the first M06, a T word changes the tool at once and is reported with true as its
        // last field, until the program shows which rule it follows.
        if (!state.toolChangeSeen) {
            state.tool = state.selectedTool;
            state.toolPending = true;
            m_consumer.OnToolChange(ToolChange{m_line, state.tool, true});
        }
    }
    if (!block.toolChange) return;
    // At the first M06, a T word seen before it fixes the rule as changing at M06; from then on, T
    // only selects.
    if (!state.toolChangeSeen) {
        state.toolChangeSeen = true;
        if (state.toolPending) m_consumer.OnToolRule(ToolRule::ChangeAtM06);
        state.toolPending = false;
    }
    state.tool = state.selectedTool;
    m_consumer.OnToolChange(ToolChange{m_line, state.tool, false});
}

void Interpreter::SettleTools() {
    // Called at a new program and at the end: a T word never followed by an M06 fixes the rule as
    // changing at the T word.
    if (!m_state.toolPending) return;
    m_state.toolPending = false;
    m_consumer.OnToolRule(ToolRule::ChangeAtToolWord);
}

void Interpreter::NoteUnits(const NcBlock& block) {
    if ((block.given & kLengthLetters) == 0) return;
    (m_state.inch ? m_summary.inchUsed : m_summary.metricUsed) = true;
}

double Interpreter::DwellSeconds(const NcBlock& block) const {
    // P counts milliseconds: P2500 is 2.5 s, the same as X2500 with incrementDecimals 3.
    if (block.Has('P')) return block.DoubleValue('P') / 1000;
    if (!block.Has('X')) return 0;
    const WordValue& x = block.Word('X');
    // Seconds; without a point, counts of the metric increment even under G20.
    if (x.point) return static_cast<double>(block.Value('X'));
    return static_cast<double>(
        block.Value('X') / kPowersOfTen[static_cast<std::size_t>(m_settings.incrementDecimals)]);
}

std::string_view Interpreter::PlanBlock(const NcBlock& block, const ModalState& state,
                                        Plan& plan) const {
    // One-shot codes are planned before any cycle or modal motion. G28 moves and then forgets the
    // named axes, G30 and G53 only forget them, and G50, G52 and G92 plan nothing, even with axis
    // words.
    switch (block.g.oneShot) {
    case 4:
        plan.kind = PlanKind::Dwell;
        plan.dwellSeconds = DwellSeconds(block);
        return {};
    case 28:
    case 30:
    case 53:
        AxisTarget(block, state, plan);
        plan.kind = block.g.oneShot == 28 ? PlanKind::Reference : PlanKind::Forget;
        return {};
    case 50:
    case 52:
    case 92:
        return {};
    default:
        break;
    }
    // While a cycle is in effect, the block's X and Y place holes instead of making a straight
    // move.
    if (state.cycle != 0) return PlanHoles(block, state, plan);
    const bool axisWords = AxisTarget(block, state, plan);
    if (state.motion >= 2) return PlanArc(block, state, plan);
    if (axisWords) plan.kind = PlanKind::Straight;
    return {};
}

// The end of a move from the axis words; false when the block has none.
bool Interpreter::AxisTarget(const NcBlock& block, const ModalState& state, Plan& plan) const {
    // G91 applies only on a mill, and an incremental axis stays unknown when its start was
    // unknown. On a lathe, X and Z are absolute while U and W add.
    plan.target = state.position;
    bool any = false;
    const auto set = [&](int axis, char letter, double scale) {
        if (!block.Has(letter)) return;
        const auto i = static_cast<std::size_t>(axis);
        const double value = Length(block, letter, state.inch) * scale;
        if (state.incremental && !m_lathe) {
            plan.target.v[i] = state.position.v[i] + value;
            plan.target.known[i] = state.position.known[i];
        } else {
            plan.target.v[i] = value;
            plan.target.known[i] = true;
        }
        plan.named[i] = true;
        any = true;
    };
    const auto add = [&](int axis, char letter, double scale) {
        if (!block.Has(letter)) return;
        const auto i = static_cast<std::size_t>(axis);
        // U and W add to what X or Z set in the same block: "X10 U2" puts the tip at 5 + 1 = 6 mm.
        plan.target.v[i] += Length(block, letter, state.inch) * scale;
        plan.named[i] = true;
        any = true;
    };
    if (m_lathe) {
        // X is a diameter: the tool tip is at half of it.
        set(0, 'X', 0.5);
        add(0, 'U', 0.5);
        set(2, 'Z', 1);
        add(2, 'W', 1);
    } else {
        set(0, 'X', 1);
        set(1, 'Y', 1);
        set(2, 'Z', 1);
    }
    return any;
}

void Interpreter::RunPlan(const NcBlock& block, const Plan& plan) {
    switch (plan.kind) {
    case PlanKind::None:
        return;
    case PlanKind::Dwell:
        ReportDwell(plan.dwellSeconds);
        return;
    case PlanKind::Reference:
        MoveTo(MoveKind::Rapid, MoveCause::Reference, plan.target);
        [[fallthrough]];
    case PlanKind::Forget:
        for (std::size_t i = 0; i < 3; ++i) {
            if (plan.named[i]) m_state.position.known[i] = false;
        }
        return;
    case PlanKind::Straight:
        MoveTo(m_state.motion == 0 ? MoveKind::Rapid : MoveKind::Feed, MoveCause::Program,
               plan.target);
        return;
    case PlanKind::Arc:
        ArcTo(plan.target, *plan.arc);
        return;
    case PlanKind::Holes:
        MakeHoles(block, plan.holes);
        return;
    }
}

} // namespace toolpath
