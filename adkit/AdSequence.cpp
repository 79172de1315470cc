#include "adkit/AdSequence.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void AdSequence::bind(ClassBuilder<AdSequence>& c) {
    c.field("adSequence", &AdSequence::adSequence);
    c.field("failOver", &AdSequence::failOver);
    c.field("failOver2", &AdSequence::failOver2);
    c.field("skipFirst", &AdSequence::skipFirst);
    // Readable by play scripts. isFirst is left out: reading it through IsFirst would clear it.
    c.property<int>(
        "Count", [](const AdSequence& s) { return s.Count(); },
        [](AdSequence& s, const int& v) {
            s.Count(v);
            return std::string();
        });
}

} // namespace candy
