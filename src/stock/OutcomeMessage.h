#pragma once

// How the stock windows tell the user what a routine of theirs refused or failed: a refusal as
// an information box with its beeps, a failure as an error box with the engine's cause.
//
//     if (!stock::told(stock::saveDiscount(...))) return;   // refused or failed: said why

#include "data/Outcome.h"

namespace stock {

// True when the routine was done; otherwise shows why and returns false.
bool told(const data::Outcome &outcome);

}  // namespace stock
