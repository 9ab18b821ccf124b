// The intake report: what the customer takes home and signs, drawn by the Qt side onto one A4
// page (intake_report_print) from the texts gathered here, so that every word of it is decided
// and tested without a display.
//
// The customer signs on the card's signature area; the strokes are kept in the area's pixels
// and drawn on the report and into the signature picture beside the record
// (z_004711_podpis.png). A card starts without a signature: one given for an earlier state of
// the intake is not printed under a later one, and its picture stays until a new one replaces
// it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family/core/runtime.h"
#include "intake/intake_record.h"

namespace hlv {

// The vehicle picture for the order's kind.
struct vehicle_picture {
  std::string file;  // pic_dot.JPG, pic_c.JPG or pic_ost.JPG
  // The file in the working folder (its name's letter case may differ); nothing when it is
  // missing, and the picture area then shows `placeholder`.
  std::optional<std::filesystem::path> path;
  bool stretched = false;  // fills the area; otherwise at its own size from the top-left
                           // corner, cut off at the area's edges
  std::string placeholder;
};

// The signature area's size in pixels: a finger's signature fits, and the strokes mean the
// same on every tablet.
inline constexpr int signature_width = 640;
inline constexpr int signature_height = 200;

struct signature_point {
  int x = 0, y = 0;
  friend bool operator==(const signature_point&, const signature_point&) = default;
};
using signature_stroke = std::vector<signature_point>;
struct customer_signature {
  std::vector<signature_stroke> strokes;  // in the order drawn, points within the area
  bool empty() const { return strokes.empty(); }
};

// "z_004711.pdf": the report in the advisor folder, and its name in the exchange folder.
std::string report_pdf_name(int order);
// "z_004711_podpis.png": the signature picture in the advisor folder.
std::string signature_picture_name(int order);

struct report_fact {
  std::string label, value;
};
struct report_check_row {
  std::string heading;  // the group heading above this item, empty inside a group
  std::string number, caption;
  std::string state, consent;  // "+", "-" or empty
};

struct intake_report {
  std::array<std::string, 3> company;  // the shop's header lines, empty ones left out
  std::string title;                   // "PROTOKÓŁ PRZYJĘCIA POJAZDU DO SERWISU"
  std::string order;                   // "Zlecenie nr 4711/1 z dnia 2026.12.20"
  std::string when;                    // "Przyjęcie: 2026.12.22 09:30:00"
  std::vector<report_fact> facts;      // vehicle, customer, advisor, odometer, fuel, yes/no...
  vehicle_picture picture;
  std::string picture_caption;
  std::vector<damage_mark> marks;  // the shown ones, in the picture area's pixels
  std::string checklist_title, state_heading, consent_heading;
  std::vector<report_check_row> checklist;
  std::string notes_title;
  std::vector<std::string> notes;  // the record's UWAGI lines; a placeholder when none
  std::string statement;           // what the customer confirms by signing
  std::string customer_signs, advisor_signs;
  customer_signature signature;
  std::string continues;  // the last line of notes on a page that a further one continues
  std::string continued;  // heading of a further page of notes: "Uwagi - ciąg dalszy (...)"
  std::string page_word;  // "Strona"
};

// What the card knows of its order, for the report.
struct report_order {
  int serwis = 0;
  hlv::date data;
  std::string vehicle;   // the card's first header line
  std::string model;     // the make and model of the order list
  std::string customer;  // the second
  std::string advisor;   // the slot's first and last name
};

intake_report make_intake_report(runtime& rt, const report_order& o, const intake_state& s,
                                 const vehicle_picture& picture, const customer_signature& sig);

}  // namespace hlv
