#pragma once

class OROPage;
class QPainter;

// Draws one generated page of a report on any painter: its text boxes, lines, rectangles,
// ellipses, pictures, images and check boxes, in the units the pages were laid out in (the
// screen's dots per inch). The page itself is left as it is, so one generated document serves
// the preview, PDF files, printers and pictures alike. Pen, brush and font change only when a
// primitive needs another, and invisible backgrounds and borders are not drawn: a list of tens
// of thousands of rows stays quick to write.
namespace KwReportPainter {

// Dots per inch of the page coordinates (the engine lays pages out at the screen's).
int LayoutDpi();
void paintPage(QPainter& painter, const OROPage& page);

} // namespace KwReportPainter
