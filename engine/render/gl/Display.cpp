// Window and renderer entry point; filled in by the renderer.
namespace candy {
bool displaySupportBuilt() { return false; }
} // namespace candy
