#pragma once

namespace engine {
class Application;
}

namespace Vornhal {

// The driver's "effect" command: {"cmd":"effect","name":"coins"|"diamonds"|"lips"} plays that
// reward effect of the main scene (to look at it; the wallet is not touched).
void RegisterBoardDriverCommands(engine::Application& app);

} // namespace Vornhal
