#include "StockTables.h"

#include "platform/db/Schema.h"

namespace data {

static void declareItemTables(db::Schema &schema)
{
    // MATCODECOY is MATCODE, "-", company number. The last four columns are added to older
    // tables at start-up; DISCLIMIT is a double shown with two decimals. WARNPER, TOTALSOLD and
    // NO_SOLD are flags held as doubles (1.0 or 0.0).
    schema.add(db::TableDef("MATERIALS")
                   .integer("COYCODE")
                   .chr("BUSCODE", 10)
                   .chr("LINKCODE", 10)
                   .chr("MATCODECOY", 30)
                   .chr("STKLINE", 20)
                   .chr("STKGROUP", 20)
                   .chr("SUBGROUP", 20)     // "PACKAGE", "COMBO" or empty
                   .chr("MATCODE", 25)
                   .chr("SUPPCODE", 25)
                   .chr("BARCODE", 25)
                   .integer("MATACTIVE")
                   .chr("MATDESC", 240)
                   .dbl("MATCOST")
                   .dbl("MATPRICE")
                   .dbl("MATNUM")
                   .dbl("MATBUY")
                   .dbl("OPENSTK")
                   .dbl("LINENO")
                   .dbl("NOITEMS")
                   .dbl("ITEMSOLD")
                   .dbl("ITEMWARN")
                   .date("ITEMDATE")
                   .dbl("ITEMLIFE")
                   .dbl("ITEMSTOCK")
                   .date("REPLACE")
                   .chr("STOCKCODE", 50)
                   .integer("AUTOLOAD")
                   .chr("UNITS", 10)
                   .dbl("WARNPER")
                   .integer("HASITEMS")
                   .chr("AUTHOR", 100)
                   .chr("PUBLISHER", 200)
                   .chr("EDITION", 10)
                   .chr("SRCHNAME", 30)
                   .dbl("TOTALSOLD")
                   .dbl("RETURNED")
                   .date("RET_DATE")
                   .date("LAST_ORD")
                   .dbl("TOTAL_ORD")
                   .date("LAST_SOLD")
                   .dbl("NO_SOLD")
                   .chr("IMAGELOC", 100)
                   .dbl("DISCLIMIT")
                   .integer("NONSTOCK")
                   .integer("PROMPT")
                   .integer("NOLOYALTY")
                   // BARCODE: an invoice line's item is found by its bar code when no item has
                   // the line's code.
                   .tags({"COYCODE", "MATCODE", "MATCODECOY", "BARCODE"})
                   // The item pickers' lists of a company, each read as it scrolls in its
                   // order: by code (the first list, the searches, the look-up by code), by
                   // description and by alternate code (title clicks and that search), a line's
                   // items by group and by code, a supplier's items by code, and the items of a
                   // group (the group title, and the group maintenance's test that a group is in
                   // use); ties in code order. The stock items window reads its list in the
                   // code, description and price orders.
                   .tag("ITEMCODES", {"COYCODE", "MATCODE"})
                   .tag("ITEMDESCS", {"COYCODE", "MATDESC", "MATCODE"})
                   // The stock items window's list sorted by price.
                   .tag("ITEMPRICES", {"COYCODE", "MATPRICE", "MATCODE"})
                   .tag("ITEMALTCODES", {"COYCODE", "SRCHNAME", "MATCODE"})
                   .tag("ITEMLINES", {"COYCODE", "STKLINE", "STKGROUP", "MATCODE"})
                   .tag("ITEMLINECODES", {"COYCODE", "STKLINE", "MATCODE"})
                   .tag("ITEMSUPPLIERS", {"COYCODE", "SUPPCODE", "MATCODE"})
                   .tag("ITEMGROUPS", {"COYCODE", "STKGROUP", "MATCODE"})
                   // The price-list update finds a supplier's items by their stock code.
                   .tag("ITEMSTOCKCODES", {"COYCODE", "STOCKCODE"}));

    schema.add(db::TableDef("STKLINE")
                   .integer("COYCODE")
                   .chr("LINKCODE", 20)
                   .chr("CNTRLCODE", 20)
                   .chr("STKCOY", 25)
                   .chr("STKDESC", 150)
                   .tags({"COYCODE", "CNTRLCODE", "STKCOY"}));

    schema.add(db::TableDef("STCKGRP")
                   .integer("COYCODE")
                   .chr("LINKCODE", 20)
                   .chr("CNTRLCODE", 20)
                   .chr("STKGRP", 10)
                   .chr("STKSUBGRP", 10)    // "YES" or "NO": sales tax applies
                   .chr("GRPDESC", 200)
                   .integer("GRPSALE")
                   .dbl("GRPPERCENT")
                   .date("SALESTART")
                   .date("SALEEND")
                   .chr("STKCOY", 25)
                   .tags({"COYCODE", "CNTRLCODE", "STKCOY"}));

    // LASTSTKORD is the company's one stock order counter, a whole number.
    schema.add(db::TableDef("STKCNTRL")
                   .integer("COYCODE")
                   .chr("STKKEY", 10)
                   .chr("STKKEYCOY", 15)
                   .chr("DESC", 100)
                   .chr("LASTBARC", 25)
                   .num("LASTSTKORD", 10)
                   .dbl("LASTSLIPNO")
                   .integer("BOOKLIST")
                   .tags({"COYCODE"}));

    schema.add(db::TableDef("STKCUST")
                   .integer("COYCODE")
                   .chr("STKKEY", 10)
                   .chr("STKKEYCOY", 15)
                   .chr("SUPPCODE", 25)
                   .chr("CUSTNUM", 20)
                   .tags({"COYCODE"}));

    // Five kinds of detail row, told apart by ITEMCOY and EDITION; STKCODE names the item.
    // ITEMCODE holds a component's code or bar code (25) and a style piece's code "-" number:
    // wide enough for both, so none is cut and every piece keeps its own.
    schema.add(db::TableDef("STKITEMS")
                   .chr("ITEMCODE", 30)
                   .chr("ITEMCOY", 30)
                   .integer("COYCODE")
                   .chr("STKCODE", 25)
                   .chr("MATCODECOY", 30)
                   .chr("ITEMDESC", 200)
                   .dbl("ITEMPRICE")
                   .dbl("ITEMSTKD")
                   .chr("PICLOC", 250)
                   .chr("BARCODE", 50)
                   .date("ITEMIN")
                   .date("ITEMOUT")
                   .integer("SOLD")
                   .dbl("ITEMBUY")
                   .chr("EDITION", 10)      // "PACK", "COMBO", "CLSH" or empty
                   // STKCODE: the components of a package, read each time an invoice line of it
                   // moves stock. ITEMCODE: the package an item is a component of (the item
                   // editor's package price update).
                   .tags({"MATCODECOY", "STKCODE", "ITEMCODE"})
                   // The detail item labels find the rows of a company that carry a bar code.
                   .tag("DETAILBARCODES", {"BARCODE", "COYCODE"}));
}

static void declarePricingTables(db::Schema &schema)
{
    // One row is one label; the rows of a company are deleted after each sheet.
    schema.add(db::TableDef("BARCODES")
                   .integer("COYCODE")
                   .chr("BARCODE", 25)
                   .integer("NOOFLABELS")
                   .tags({"COYCODE"}));

    // BUCKETCODE is numbered on insert by the writer (one more than the highest in use); the
    // company column of this table alone is text.
    schema.add(db::TableDef("HXBUCKPR")
                   .chr("COYCODE", 3)
                   .integer("BUCKETCODE")
                   .dbl("QUANTITY")
                   .dbl("PRICE")
                   .tags({"BUCKETCODE"}));

    schema.add(db::TableDef("HXBUCKCODE")
                   .integer("COYCODE")
                   .integer("BUCKETCODE")
                   .chr("MATCODE", 50)
                   .tags({"BUCKETCODE"}));

    // Rows of the company switch price breaks on for invoicing and quoting.
    schema.add(db::TableDef("PENROCKSPL")
                   .integer("COYCODE")
                   .chr("PRODCODE", 25)     // as wide as MATCODE and BARCODE
                   .dbl("RRP")
                   .dbl("PRICE1")
                   .dbl("BREAK1")
                   .dbl("PRICE2")
                   .dbl("BREAK2")
                   .dbl("PRICE3")
                   .dbl("MINSTOCK")
                   .dbl("MAXSTOCK")
                   .integer("AUTOORDER")
                   .tags({"COYCODE", "PRODCODE"}));

    // The stocktake searches by name, so the work table carries the item's SRCHNAME too.
    schema.add(db::TableDef("STKTAKE")
                   .integer("COYCODE")
                   .chr("LINKCODE", 10)
                   .chr("MATCODE", 25)
                   .chr("BARCODE", 25)
                   .chr("MATDESC", 240)
                   .dbl("NOITEMS")
                   .chr("AUTHOR", 100)
                   .dbl("STKAMOUNT")
                   .chr("SRCHNAME", 30)
                   .tags({"COYCODE"})
                   // The stocktake window's list in code order, and the update's look-up of an
                   // item's count.
                   .tag("TAKECODES", {"COYCODE", "MATCODE"}));
}

void declareStockTables(db::Schema &schema)
{
    declareItemTables(schema);
    declarePricingTables(schema);
}

}  // namespace data
