// The drive the filer tests browse (C:, times in local time):
//   C:\                     1993-01-01 00:00:00
//   C:\ZKV\                 1996-01-01 00:00:00
//     ABCDEFGH.XYZ\         1996-02-03 04:05:06
//     EMPTY\                1997-05-05 10:00:00
//     SUB\                  1998-08-08 08:08:08, holds A.MEN
//     ZKV.MEN   300 bytes   1995-03-15 13:05:42
//     OLD.MEN  5000 bytes   1994-01-02 08:00:00, read-only
//     NEW.TXT    10 bytes   2001-07-04 12:34:56
// and an empty drive A:.
#pragma once
#include <string>

#include "platform/dos/host_services.h"
#include "support/test_machine.h"

namespace filertest {

inline void setTime(zztest::TestMachine& m, const char* rel, platform::LocalDateTime t) {
  m.setModificationTime('C', rel, m.host().fromLocal(t));
}

inline void makeZkvDrive(zztest::TestMachine& m) {
  m.writeFile('C', "ZKV/ZKV.MEN", std::string(300, 'z'));
  m.writeFile('C', "ZKV/OLD.MEN", std::string(5000, 'o'));
  m.writeFile('C', "ZKV/NEW.TXT", std::string(10, 'n'));
  m.writeFile('C', "ZKV/SUB/A.MEN", "a");
  m.makeDirectory('C', "ZKV/ABCDEFGH.XYZ");
  m.makeDirectory('C', "ZKV/EMPTY");
  setTime(m, "ZKV/ZKV.MEN", {1995, 3, 15, 13, 5, 42});
  setTime(m, "ZKV/OLD.MEN", {1994, 1, 2, 8, 0, 0});
  setTime(m, "ZKV/NEW.TXT", {2001, 7, 4, 12, 34, 56});
  setTime(m, "ZKV/SUB/A.MEN", {1998, 8, 8, 8, 8, 8});
  setTime(m, "ZKV/SUB", {1998, 8, 8, 8, 8, 8});
  setTime(m, "ZKV/ABCDEFGH.XYZ", {1996, 2, 3, 4, 5, 6});
  setTime(m, "ZKV/EMPTY", {1997, 5, 5, 10, 0, 0});
  setTime(m, "ZKV", {1996, 1, 1, 0, 0, 0});
  setTime(m, "", {1993, 1, 1, 0, 0, 0});
  m.setReadOnly('C', "ZKV/OLD.MEN");
}

}  // namespace filertest
