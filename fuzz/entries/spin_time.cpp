// A spin time text through the date-time parser and the profile's spin checks.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

// Compares several readings of one text: the engine's parser, the profile's parser, and the spin
// checks before and after storing it.
std::string SpinTime(std::string_view input) {
    Problems p;
    Sandbox box(BLADEFIN_CONTENT_DIR);
    const engine::LocalTime now = Sandbox::Now();

    const std::optional<engine::LocalTime> parsed = engine::ParseInvariantDateTime(input);
    const std::optional<engine::LocalTime> spin = UserData::ParseSpinTime(input);
    if (input.empty()) {
        p.Check(!spin, "the empty spin time parsed");
    } else {
        // Compares optionals, so both must fail or both must give the same moment.
        p.Check(spin == parsed, "the profile and the engine read the text differently");
    }
    if (parsed) {
        // What the wheel writes reads back as the same moment.
        const std::string written = engine::FormatInvariantDateTime(*parsed);
        p.Check(written.size() == 19, "written as " + Quoted(written));
        p.Check(UserData::FormatSpinTime(*parsed) == written, "two writers disagree");
        // If the written text did not parse, the empty optional would differ from parsed and be
        // reported too.
        p.Check(engine::ParseInvariantDateTime(written) == parsed, "round trip changed " + Quoted(written));
    }
    const bool available = UserData::IsSpinAvailable(input);
    const std::chrono::seconds left = UserData::SpinTimeLeft(input);
    p.Check(left.count() >= 0, "negative time left");
    p.Check(available == (left.count() == 0), "available but time left, or the other way round");
    // Text that gives no moment counts as available. A moment equal to now is available as well,
    // with zero seconds left.
    p.Check(spin ? available == (*spin <= now) : available, "availability disagrees with the moment read");

    // The same text through the profile.
    UserData::_dailySpinTime(input);
    // Both keys get the same text, so each must read back with the answer found for the raw input.
    UserData::_adsSpinTime(input);
    p.Check(UserData::IsSpinAvailable(UserData::_dailySpinTime()) == available,
            "daily spin reads differently");
    p.Check(UserData::IsSpinAvailable(UserData::_adsSpinTime()) == available, "ads spin reads differently");
    return p.Take();
}

}  // namespace fuzz
