#pragma once

#include "record/storage_data_base.h"

namespace hb {

// The player's progress record's own base: the same saving and loading as StorageDataBase
// (JSON text under a preference key), kept as a name of its own so the record and the other
// stored records can part ways later without touching their callers.
template <class T>
class UserDataBase : public StorageDataBase<T> {};

}  // namespace hb
