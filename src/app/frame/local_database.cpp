#include "app/frame/local_database.h"

namespace qv::app {

Result<Statement*> LocalDatabase::cached(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    auto prepared = prepare(sql);
    if (!prepared) return prepared.error();
    it = statements_.emplace(std::string(sql), std::move(prepared.value())).first;
  }
  return &it->second;
}

}  // namespace qv::app
