// The intake report on paper or in a PDF: one A4 page for a typical intake (a notes text too
// long for it continues on further pages), and the customer's signature as a picture.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <filesystem>
#include <string>

#include "intake/intake_report.h"

namespace hlv::ui {

// Draws the report onto `printer`, set up by the print dialog or for a PDF; false when the
// printer could not be started.
bool print_intake_report(const intake_report& report, QPrinter& printer);
// The report as a PDF at `file`, written under a temporary name beside it and renamed into
// place once whole. Empty when written, otherwise why not.
std::string write_intake_report_pdf(const intake_report& report, const std::filesystem::path& file);

// The strokes in black on `target`, the signature area scaled to fit it with its proportions.
void draw_signature(QPainter& p, const customer_signature& s, const QRectF& target);
// The signature area as a picture: black strokes on white, signature_width by
// signature_height pixels.
QImage signature_image(const customer_signature& s);
// The picture as PNG at `file`, whole or not at all. Empty when written, otherwise why not.
std::string write_signature_picture(const customer_signature& s, const std::filesystem::path& file);

// The picture area as the card shows it: the vehicle picture at its own size from the
// top-left corner (cut off at the edges) or stretched, or the placeholder text.
QImage vehicle_picture_image(const vehicle_picture& p, QSize area);

}  // namespace hlv::ui
