/*
 * Writes a network as "type:value:value2" per element, joined by semicolons; an empty network
 * gives an empty string.
 */
#include "match/network_text.h"

#include "text/number_text.h"

namespace vantorel {

std::string NetworkText(const Network& elements) {
    std::string text;
    for (const Element& e : elements) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.type) + ':' + GeneralNumberText(e.value) + ':' +
                GeneralNumberText(e.value2);
    }
    return text;
}

}  // namespace vantorel
