// Printing of the course on the default printer, without a print dialog.
#pragma once

class QPrinter;

// The default printer at 600 dpi, or null when there is none. Stores the
// printable area in device pixels in the image bank (m_nPageWidth,
// m_nPageHeight). The caller owns the printer.
QPrinter* OpenDefaultPrinter();

// Prints the page: heading, course name, designer, size, path lengths and
// the course picture. "No Printer Device" when there is no default printer.
void PrintCourse();

