// Registers the game-flow components with the class registry.
namespace candy {
void registerFlowClasses() {}
} // namespace candy
