#include "linear_dlg.h"

#include "linear_units.h"
#include "quillon/resources/resources.h"

namespace quillon {

namespace {
namespace id = resources::linear;
using platform::Field;
}  // namespace

CLinearDlg::CLinearDlg() : Dialog(resources::kLinearTemplate) {
    SetExchange({
        Field::Number(id::kInput, input_),
        Field::Number(id::kOutput, output_),
        Field::ListIndex(id::kInputUnit, input_unit_),
        Field::ListIndex(id::kOutputUnit, output_unit_),
        Field::Text(id::kFirstFactorUnits, first_units_),
        Field::Text(id::kSecondFactorUnits, second_units_),
        Field::Text(id::kFirstFactor, first_factor_),
        Field::Text(id::kSecondFactor, second_factor_),
    });
    OnClicked(id::kConvertButton, [this] { OnConvert(); });
    // A choice in either list, even of the unit already shown, converts and renews the rows.
    OnSelectionChange(id::kInputUnit, [this] { OnUnitChosen(); });
    OnSelectionChange(id::kOutputUnit, [this] { OnUnitChosen(); });
}

// ">>>" converts the length and leaves the factor rows as they are.
void CLinearDlg::OnConvert() {
    UpdateData(true);
    output_ = ConvertLength(input_unit_, output_unit_, input_);
    UpdateData(false);
}

void CLinearDlg::OnUnitChosen() {
    OnConvert();
    const FactorRows rows = FactorRowsFor(input_unit_, output_unit_);
    first_factor_ = rows.first;
    first_units_ = rows.first_units;
    second_factor_ = rows.second;
    second_units_ = rows.second_units;
    UpdateData(false);
}

}  // namespace quillon
