#include "app/frame/store_statement.h"

#include <string>

#include "app/frame/frame.h"

namespace qv::app {

void runStatement(Frame& frame, std::optional<LocalDatabase>& db, const char* sql,
                  std::initializer_list<SqlValue> values, std::string_view failure) {
  if (!db) return;
  auto st = db->cached(sql);
  if (!st) return frame.platform.console(std::string(failure) + ": " + st.error().message);
  if (auto s = (*st)->execute(values); !s)
    frame.platform.console(std::string(failure) + ": " + s.error().message);
}

}  // namespace qv::app
