/*
 * Turns a routine's outcome into a yes or no, showing the user a box for every no.
 */
#include "OutcomeMessage.h"

#include "platform/ui/Messages.h"

namespace stock {

bool told(const data::Outcome &outcome)
{
    if (outcome)
        return true;
    // A set error means the routine failed; without one it refused, and its message says why.
    if (outcome.error.isSet())
        ui::error(outcome.text(), outcome.beeps);
    else
        ui::information(outcome.message, outcome.beeps);
    return false;
}

}  // namespace stock
