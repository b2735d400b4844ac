// How a file of points is laid out, found from its first lines: the separator of its fields and
// whether its first line is a title (a header line copied as it stands). Each file opened starts
// from its own layout, never from the one chosen for the file before it.
#ifndef QUILLON_WORKBENCH_FILE_LAYOUT_H
#define QUILLON_WORKBENCH_FILE_LAYOUT_H

#include <quillon/se_transform.h>

#include <string_view>
#include <vector>

namespace quillon::workbench {

struct FileLayout {
    char separator = 0;    // ',' ';' or a tab for CSV; 0: fields apart by blanks and commas
    int header_lines = 0;  // 0, or 1 for a title line
};

// The layout of text from its first `lines` lines, read as points of `from` (longitude first
// with lonlat):
// - the separator is the first of tab, semicolon and comma that splits every line with
//   something on it (blank lines and # comments aside, and the first line too when others
//   follow: a title may be written otherwise) into two fields or more; else blanks and commas;
// - the first line is a title when it is no point, holds no number at all ("lat,lon,h,name",
//   "id lat lon") and a later line is a point or holds numbers (a point whose columns are yet to
//   be chosen: "Elbert;4401;-106,4454;39,1178"). A first line with numbers that is no point is
//   a mistake in the data, to be listed as such, not hidden as a title; words alone are no title
//   over nothing.
// The first `count` lines of text, without their line ends (LF, CR LF or CR) and without a
// byte-order mark before the first.
std::vector<std::string_view> FirstLines(std::string_view text, int count);

FileLayout FindLayout(std::string_view text, const SE_SYSTEM_DESCRIPTION& from, bool lonlat, int lines = 20);

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_FILE_LAYOUT_H
