// An order's key compiled from its expression, which gives text from a record: field names,
// "+" joining texts, and UPPER, LOWER, STR(n[,w[,d]]), DTOS, DTOC, TTOS, TTOC, LEFT, RIGHT,
// SUBSTR, PADL, PADR, ALLTRIM, LTRIM, RTRIM. A key comes with the table file from a shared
// folder, so its length, depth and the widths it asks for are bounded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "family/tables/table_structure.h"

namespace hlv {

// A compiled order key.
class key_expr {
 public:
  static result<std::shared_ptr<const key_expr>> compile(std::string_view text,
                                                         const std::vector<field_def>& fields);
  std::string eval(const record& r) const;

  struct node;
  ~key_expr();
  key_expr(const key_expr&) = delete;
  key_expr& operator=(const key_expr&) = delete;

 private:
  key_expr();
  std::vector<node> nodes_;
  int root_ = -1;
  friend class key_parser;
};

}  // namespace hlv
