// The menu cache file: the parsed entries of a menu file kept next to it
// (its name with the extension .BIN), loaded instead of parsing the menu
// file for as long as that file is unchanged. Layout: cache_layout.h.
//
// Freshness: the header's source path, DOS date, time and size must match
// the menu file's. A DOS time stamp has a grain of two seconds, so when the
// cache was written within the same two seconds as the menu file's stamp,
// the host's full-precision times decide: the menu file must not be newer
// than the cache.
#pragma once
#include <string>
#include <string_view>

#include "menu/cache_layout.h"
#include "menu/multi_menu.h"
#include "platform/dos/dos_handle.h"

namespace menu {

// menuPath with its extension (after the last "\") replaced by .BIN.
std::string cacheFileName(std::string_view menuPath);
// The same, and the table's source path becomes menuPath.
std::string cacheName(ZkvMultiMenu& table, std::string_view menuPath);

bool isCacheStale(ZkvMultiMenu& table, std::string_view cachePath);
// Writes the table's entries (drive and boot-drive-menu entries left out)
// unless the cache is fresh. 1 when written; 0 when fresh, when the source
// path does not fit the header, when the entries do not fit the layout
// (more than CACHE_MAX_RECORDS, or a text range past 16 bits), or on a
// failure (the partial file is deleted).
int writeCache(ZkvMultiMenu& table, std::string_view cachePath);
// Loads the entries; a damaged or stale cache of the table's source path
// is deleted and the menu file is read as text instead. Returns the number
// of entries added.
int readCache(ZkvMultiMenu& table, std::string_view cachePath);
// readCache on a handle of cachePath already open (or a negative error),
// which it closes.
int readOpenCache(ZkvMultiMenu& table, std::string_view cachePath, platform::DosHandle cache);

}  // namespace menu
