#pragma once

#include <string>

#include "match/synthesis.h"

namespace vantorel {

// "kind:value:value2" for every element in chain order, separated by ';'
// (numbers as general number text): how the command line writes a network.
std::string NetworkText(const Network& elements);

}  // namespace vantorel
