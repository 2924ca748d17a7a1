#include "game/board/BoardComponents.h"

#include "game/board/BoardController.h"

namespace Vornhal {

void RegisterBoardComponents(engine::ComponentRegistry& registry) { BoardController::Register(registry); }

} // namespace Vornhal
