// admin_opc: the administrator's read-only view of the presence register, a table browser
// over the table layer. It shows every record of the register in record number order,
// positioned ten records before the last one when there are ten or more, else at the first.
#pragma once

#include <string>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/table.h"

namespace hlv {

class admin_opc {
 public:
  // Reads the register open under lob; an empty browser when it is not open.
  explicit admin_opc(runtime& rt);
  admin_opc(runtime& rt, table& t);

  std::string caption() const { return caption_; }
  const std::vector<std::string>& columns() const { return columns_; }
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  // The row the browser opens on (0-based), and the record number it shows.
  std::size_t current_row() const { return current_; }
  long current_record() const;
  // The record number of each row.
  const std::vector<long>& records() const { return records_; }

  void close() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  void load(table& t);

  std::string caption_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<long> records_;
  std::size_t current_ = 0;
  bool closed_ = false;
};

// A field's value as the browser shows it.
std::string browse_text(const scalar& v, int decimals = 0);

}  // namespace hlv
