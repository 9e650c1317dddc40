#pragma once

// How the report dialogs print: "Print " sends the report straight to the default
// printer, with no printer dialog; a stand-in printer set through report::setPreviewServices
// (a PDF file in tests) takes its place. A failure is shown through the message service.
// The report and document dialogs of every subsystem print through it.

class QWidget;

namespace report {

class Document;

bool printStraight(const report::Document &doc, QWidget *parent);

}  // namespace report
