/*
 * Turns a label family and a label size into a new layout object through one constant table of
 * factory functions. The table is indexed by the numeric values of the two enums, so its rows and
 * columns must stay in the order in which those enums are declared. An empty cell means that the
 * family has no label on that size, and the caller then gets a null pointer.
 */
#include "labels/LabelLayouts.h"

#include "labels/Dy1950ItemTick.h"
#include "labels/Dy1950MatTick.h"
#include "labels/Dy3257BarTick.h"
#include "labels/Dy3257ItemTick.h"
#include "labels/Dy3257NPTick.h"
#include "labels/Dy3257Tick.h"
#include "labels/Dy3689ItemTick.h"
#include "labels/Dy3689MatBarTick.h"
#include "labels/Dy3689MatTick.h"
#include "labels/Dy3689NPBarTick.h"
#include "labels/PB2840BarTick.h"
#include "labels/PB2840ItemTick.h"
#include "labels/PB2840MatTick.h"
#include "labels/PB2840NPBar.h"
#include "labels/PB6136BarTick.h"
#include "labels/PB6136ItemTick.h"
#include "labels/PB6136MatTick.h"
#include "labels/PB6136NPBar.h"
#include "labels/QL2930ItemTick.h"
#include "labels/QL2930MatBarTick.h"
#include "labels/QL2930MatTick.h"
#include "labels/QL2930NPBarTick.h"
#include "labels/QL6230ItemTick.h"
#include "labels/QL6230MatBarTick.h"
#include "labels/QL6230MatTick.h"
#include "labels/QL6230NPBarTick.h"

namespace labels {

namespace {

using Maker = std::unique_ptr<StockLabelLayout> (*)();

// Gives the layout classes factories of one signature, so that different types fit in one table as
// plain function pointers; no layout is built until its cell is called.
template <typename T>
std::unique_ptr<StockLabelLayout> make()
{
    return std::make_unique<T>();
}

// One row per family, one column per size in the order of LabelSize.
const Maker kLayouts[4][7] = {
        {make<TQL2930MaterialsTicketForm>, make<TMaterialsQL6230TicketForm>, make<TMaterialsTicketForm>, make<TMaterialsPB6136TicketForm>, make<TMaterialsDY3257TicketForm>, make<TMaterialsDy3689TicketForm>, make<TDy1950MaterialsTicketForm>},  // Price
        {make<TQL2930MaterialsBarTicketForm>, make<TMaterialsQL6230BarTicketForm>, make<TMaterialsBarTicketForm>, make<TMaterialsPB6136BarTicketForm>, make<TMaterialsDY3257BarTicketForm>, make<TMaterialsDy3689BarTicketForm>, nullptr},  // BarcodePrice
        {make<TQL2930NPBarTicketForm>, make<TQL6230NPBarTicketForm>, make<TNoPriceBarTicketForm>, make<TPB6136NPBarTicketForm>, make<TMaterialsDY3257NPTicketForm>, make<TMaterialsDy3689BarNPTicketForm>, nullptr},  // BarcodeNoPrice
        {make<TQL2930ItemsTicketForm>, make<TItemsQL6230TicketForm>, make<TMaterialsItemTicketForm>, make<TItemPB6136TicketForm>, make<TItemsDY3257TicketForm>, make<TItemsDy3689TicketForm>, make<TDy1950ItemsTicketForm>},  // DetailItem
};

}  // namespace

// Must agree with the last column of kLayouts: the two families named here have a layout there,
// the two bar-code families have nullptr.
bool hasDymo11355(LabelFamily family) { return family == LabelFamily::Price || family == LabelFamily::DetailItem; }

std::unique_ptr<StockLabelLayout> createLayout(LabelFamily family, LabelSize size)
{
    // Both arguments must be declared enumerators, as they are used directly as indexes. Price
    // with the fourth size reads kLayouts[0][3], the PB6136 price layout.
    const Maker maker = kLayouts[int(family)][int(size)];
    return maker ? maker() : nullptr;
}

}  // namespace labels
