#pragma once
// What a store failure means, so that callers never read SQLite's result codes themselves.
#include "platform/system/result.h"

namespace qv::store {

// The file is no database, or its content is broken.
bool isNotADatabase(const Error& e);
// The failure was caused by the values written (a value too big, a duplicate key, a key of the
// wrong type), not by the database.
bool isRecordFault(const Error& e);

}  // namespace qv::store
