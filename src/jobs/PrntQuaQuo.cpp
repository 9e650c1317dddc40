/*
 * Turns on m_withUnits, which makes the inherited layOut() print the units column.
 */
#include "PrntQuaQuo.h"

TPrintQuantityQuoteForm::TPrintQuantityQuoteForm(QWidget *owner) : TPrintQuoteForm(owner) { m_withUnits = true; }
