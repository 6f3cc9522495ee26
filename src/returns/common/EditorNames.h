#pragma once
// The names the statement editors and their correction windows speak in:
// amounts, stored values, grids and message boxes. A file brings them in
// with `using namespace tds::editornames;` inside its own namespace.
#include "platform/core/decimal.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace tds::editornames {

using tds::Decimal;
using tds::db::DbError;
using tds::db::Params;
using tds::db::Value;
using tds::ui::CellEditor;
using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;
using tds::values::formatAmount;
using tds::values::numericValue;

} // namespace tds::editornames
