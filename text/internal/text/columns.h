// Which columns of a file hold the point: a file laid out as "name, height, easting, northing"
// converts as if its columns came in the order the converter reads (the point's fields first),
// with every other column following in its own order, copied.
#ifndef QUILLON_TEXT_COLUMNS_H
#define QUILLON_TEXT_COLUMNS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <quillon/se_transform.h>

namespace quillon::text {

// Reads "3,4,2" (columns counted from 1, apart by commas or blanks) into columns counted from 0.
// An empty text is no choice (an empty list). False, with the reason in *why, for anything else
// than distinct whole numbers from 1 to 10: the reader splits a line's first ten fields and copies
// the rest whole.
bool ReadColumns(std::string_view text, std::vector<int>* columns, std::string* why);

// The choice after the preview's column `column` (from 0) is said to hold the point's field
// `field` (from 0; -1 for a column copied, not part of the point). `current` is the choice as it
// stands, empty for the point in the first columns as written (the first `fields`, or one fewer
// when the lines have no column for the last, optional field: the height). The field's old column
// and the column's old field trade places, so that every field keeps one column; the height may
// also be left out (its column copied) or given a column no field held. Nothing (an empty
// optional) where that cannot be: a field with no column to trade, or a column beyond the ten the
// reader splits.
std::optional<std::vector<int>> AssignColumn(std::vector<int> current, int fields, int columns_in_lines, int column,
                                             int field);

// The point's columns: current, or for no choice the first `fields` columns (one fewer when the
// lines have no column for the last, optional field: the height).
std::vector<int> PointColumns(std::vector<int> current, int fields, int columns_in_lines);

// A choice as the point-columns field writes it: "3,2,4", columns counted from 1.
std::string ColumnsText(const std::vector<int>& columns);

// The line with its fields in the chosen order, then the others in theirs: fields apart by blanks
// and commas when csv is 0 (written apart by one blank), else by that separator (written with it,
// each field as it was written, quotes included). A chosen column the
// line does not have is left out, so that the reader says which field is missing. The line as it
// is when no column is chosen, and when it cannot be split (a quote left open): the reader says
// why then.
std::string ReorderFields(std::string_view line, char csv, const std::vector<int>& columns);
// The same appended to *out; with decimal_comma, fields apart by blanks alone are kept whole
// (SplitFields).
void ReorderFieldsInto(std::string_view line, char csv, const std::vector<int>& columns, std::string* out,
                       bool decimal_comma = false);

// How many fields a point of a system has in a line, its optional height included: a UTM zone
// with its letter is one ("32N"), one zone's points have none, and a geocentric point has no
// height beside its z.
int PointFieldCount(const SE_SYSTEM_DESCRIPTION& system);

}  // namespace quillon::text

#endif  // QUILLON_TEXT_COLUMNS_H
