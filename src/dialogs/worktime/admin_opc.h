// admin_opc: the administrator's read-only view of the presence register, a table browser
// over the table layer. It shows every record of the register in record number order,
// positioned ten records before the last one when there are ten or more, else at the first.
// A register grows by every registration of every day: the browser keeps only the record
// numbers and reads a row when it is shown.
#pragma once

#include <string>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/table.h"

namespace hlv {

class admin_opc {
 public:
  // Browses the table open under `alias` (the register lob); empty when it is not open.
  explicit admin_opc(runtime& rt, std::string alias = "lob");

  std::string caption() const { return alias_; }
  const std::vector<std::string>& columns() const { return columns_; }
  std::size_t row_count() const { return records_.size(); }
  // The fields of a row as the browser shows them; the table's own place stays as it was.
  // A record that has gone meanwhile shows empty.
  const std::vector<std::string>& row(std::size_t i);
  // The record number of each row.
  const std::vector<long>& records() const { return records_; }
  // The row the browser opens on (0-based), and the record number it shows.
  std::size_t current_row() const { return current_; }
  long current_record() const;

  void close() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  runtime& rt_;
  std::string alias_;
  std::vector<std::string> columns_;
  std::vector<long> records_;
  std::size_t current_ = 0;
  std::size_t cached_ = static_cast<std::size_t>(-1);
  std::vector<std::string> cached_row_;
  bool closed_ = false;
};

// A field's value as the browser shows it.
std::string browse_text(const scalar& v, int decimals = 0);

}  // namespace hlv
