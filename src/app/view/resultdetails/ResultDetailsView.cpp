/*
 * Holds the empty body of loadDetails, which ignores both arguments.
 */
#include "app/view/resultdetails/ResultDetailsView.h"

namespace kwibo {

void ResultDetailsView::loadDetails(const std::string&, std::int32_t) {}

} // namespace kwibo
