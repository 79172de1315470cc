/*
 * Draws canvases, on the screen and in the world, as batches of triangles. drawItems() is the
 * centre: it gets a mesh from each item's graphic or from addText(), appends it to shared vertex
 * and index lists, and lets flush() close a batch when the texture changes; submit() then uploads
 * once and issues the draws in item order, so later items lie on top. prepare() collects a frame's
 * screen items and holds back the topmost canvases, which prepareTop() appends later, and render()
 * draws the world canvases before the screen items.
 */
#include "engine/gl/UiPass.hpp"

#include "engine/core/World.hpp"
#include "engine/gl/Shaders.hpp"
#include "engine/gl/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace candy::gl {

namespace {

// Texts on world-space canvases are rasterised at twice their canvas size, to stay sharp when
// the camera comes close.
constexpr float kWorldTextOversample = 2.0f;

TextAlign horizontalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return TextAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return TextAlign::Right;
    default:
        return TextAlign::Left;
    }
}

// 0 top, 0.5 middle, 1 bottom.
float verticalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

glm::mat4 screenProjection(int width, int height) {
    // Pixels, top-left origin, y down -> clip space.
    glm::mat4 m(1.0f);
    // For 800 x 600 the point (800, 600) becomes (1, -1) and (0, 0) becomes (-1, 1). glm indexes
    // columns first, so m[3] holds the offset.
    m[0][0] = 2.0f / static_cast<float>(width);
    m[1][1] = -2.0f / static_cast<float>(height);
    m[3][0] = -1.0f;
    m[3][1] = 1.0f;
    return m;
}

// Whether the item is one plain colour over the whole screen: a quad without a texture whose
// corners lie one beyond each corner of the screen (which makes it cover the screen), all of
// one colour. Texts never are.
bool coversScreen(const UiDrawItem& item, float width, float height, UiMesh& mesh, Color& color) {
    if (componentCast<const Text>(item.graphic)) return false;
    auto beyondCorners = [&](auto pointAt) {
        // Indexed by corner, right adding 1 and bottom adding 2, so the order of the points does
        // not matter. Four points beyond one and the same corner do not pass.
        bool seen[4] = {false, false, false, false};
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = pointAt(k);
            const bool left = p.x <= 0.5f, right = p.x >= width - 0.5f;
            const bool top = p.y <= 0.5f, bottom = p.y >= height - 0.5f;
            if (!(left || right) || !(top || bottom)) return false;
            seen[(right ? 1 : 0) + (bottom ? 2 : 0)] = true;
        }
        return seen[0] && seen[1] && seen[2] && seen[3];
    };
    // The rect first (cheap), then what the graphic really draws (a fill may show part of it).
    if (!beyondCorners([&](int k) { return item.corners[static_cast<size_t>(k)]; })) return false;
    // mesh is the caller's scratch space and stays changed even when the answer is false. color is
    // written only on success, and its alpha is not tested, so a half-transparent quad counts as
    // well.
    mesh.clear();
    item.graphic->buildMesh(item, mesh);
    if (mesh.texture || mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    if (!beyondCorners([&](int k) { return mesh.vertices[static_cast<size_t>(k)].position; })) return false;
    const Color c = mesh.vertices[0].color;
    for (const UiVertex& v : mesh.vertices)
        if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
    color = c;
    return true;
}

} // namespace

UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiPass::init(const std::string& assetRoot, std::string& error) {
    if (!textured_.build("ui", shaders::kUiVertex, shaders::kUiFragment, error, "#define TEX\n"))
        return false;
    if (!plain_.build("ui plain", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!text_.init(assetRoot, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is recorded in the vertex array, so it must be made while vao_ is
    // bound. submit() relies on this: it binds vao_ and fills the index buffer without binding it
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

void UiPass::flush(TextureCache& textures) {
    // Closes the batch being gathered; the draws go out together in submit().
    const auto first = static_cast<GLsizei>(batchStart_);
    const auto count = static_cast<GLsizei>(indices_.size() - batchStart_);
    // Texture 0 marks a batch without a texture and picks the plain program in submit(). An empty
    // batch adds no draw, so an extra flush() does no harm.
    if (count > 0) draws_.push_back({batchHasTexture_ ? batchTexture_ : 0u, first, count});
    (void)textures;
    batchStart_ = indices_.size();
}

void UiPass::submit() {
    // One upload for the whole pass: replacing a buffer that queued draws still read would make
    // a software rasteriser finish them first.
    if (!draws_.empty()) {
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        const Program* current = nullptr;
        for (const Draw& d : draws_) {
            const Program* wanted = d.texture ? &textured_ : &plain_;
            if (wanted != current) {
                wanted->use();
                current = wanted;
            }
            if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
            glDrawElements(
                GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.first) * sizeof(std::uint32_t)));
        }
    }
    draws_.clear();
    vertices_.clear();
    indices_.clear();
    batchStart_ = 0;
}

// Leaves mesh_ empty when there is nothing to show, which drawItems() takes as a sign to skip the
// item. Otherwise mesh_ holds the glyph quad, after any outline, and the batch fields name its
// texture.
void UiPass::addText(const UiDrawItem& item, const Text& text, const FrameView* view) {
    mesh_.clear();
    // Work in raster pixels: screen pixels for screen space, oversampled canvas units in the world.
    const float rectW0 = (item.corners[1] - item.corners[0]).length();
    const float rectH0 = (item.corners[3] - item.corners[0]).length();
    float toRaster = 1.0f;
    int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * item.scale));
    if (view) {
        const Vector3 s = item.canvas->node().lossyScale();
        const float unit = std::max(std::abs(s.y), 1e-6f); // world length of one canvas unit
        // With a canvas scale of 0.01 a rect 2 world units wide is 200 canvas units, or 2 * 200 =
        // 400 raster pixels. The lower limit on unit keeps a zero scale from dividing by zero.
        toRaster = kWorldTextOversample / unit;
        pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * kWorldTextOversample));
    }
    const float rectW = rectW0 * toRaster, rectH = rectH0 * toRaster;
    if (rectW < 1 || rectH < 1 || pixels < 1) return;
    pixels =
        text_.fittedPixels(text.text, pixels, text.bold, static_cast<int>(rectW), static_cast<int>(rectH));
    const TextImage* img =
        text_.get(text.text, pixels, text.bold, static_cast<int>(rectW), horizontalOf(text.alignment));
    if (!img) return;
    const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    const TextAlign ha = horizontalOf(text.alignment);
    // A picture 60 wide in a rect of 100 starts at 0, 20 or 40. One wider than the rect gets a
    // negative start unless it is aligned left.
    const float x0 = ha == TextAlign::Left ? 0 : ha == TextAlign::Center ? (rectW - w) * 0.5f : rectW - w;
    const float y0 = (rectH - h) * verticalOf(text.alignment);
    addUiQuad(item, x0 / rectW, y0 / rectH, (x0 + w) / rectW, (y0 + h) / rectH, Rect{0, 0, 1, 1}, mesh_);
    // Must follow addUiQuad(), because addOutline() copies the glyph quad from mesh_ and then
    // rebuilds the mesh round it.
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) addOutline(item, text, view);
    batchTexture_ = img->texture;
    batchHasTexture_ = true;
}

void UiPass::addOutline(const UiDrawItem& item, const Text& text, const FrameView* view) {
    // The glyphs' quad again, shifted eight ways in the outline's colour, beneath the glyphs.
    const std::array<UiVertex, 4> glyphs{mesh_.vertices[0], mesh_.vertices[1], mesh_.vertices[2],
                                         mesh_.vertices[3]};
    // Outline widths are in canvas units; this factor turns them into the units of the corners,
    // world units or screen pixels.
    const float unit = view ? std::abs(item.canvas->node().lossyScale().y) : item.scale;
    const Vector3 ax = (item.corners[1] - item.corners[0]).normalized() * (text.outlineWidth * unit);
    const Vector3 ay = (item.corners[3] - item.corners[0]).normalized() * (text.outlineWidth * unit);
    Color c = text.outlineColor;
    c.a *= item.color.a;
    mesh_.clear();
    // 0.7 on both axes gives a length of 0.99, so the diagonal copies lie about as far out as the
    // straight ones.
    constexpr float kDirs[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                   {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    for (const auto& d : kDirs) {
        const Vector3 shift = ax * d[0] + ay * d[1];
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (UiVertex v : glyphs) {
            v.position = v.position + shift;
            v.color = c;
            mesh_.vertices.push_back(v);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh_.indices.push_back(base + i);
    }
    // The glyphs come last: triangles of one draw blend in index order, so they cover the outline.
    // The mesh ends with 36 vertices, nine quads on one texture.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const UiVertex& v : glyphs)
        mesh_.vertices.push_back(v);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh_.indices.push_back(base + i);
}

void UiPass::drawItems(std::span<const UiDrawItem> items, const glm::mat4& proj, const FrameView* view,
                       Color tint, TextureCache& textures, bool overScene) {
    if (items.empty()) return;
    for (Program* p : {&textured_, &plain_}) {
        p->use();
        glUniformMatrix4fv(p->uniform("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(p->uniform("uTex"), 0);
        glUniform4f(p->uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
    }
    glBindSampler(0, textures.clampSampler());
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75 and leave the target partly
    // transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (view && !overScene) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    batchStart_ = 0;
    const Canvas* billboardOf = nullptr;
    Quaternion turn;
    Vector3 pivot;
    for (const UiDrawItem& item : items) {
        GLuint tex = 0;
        bool hasTex = false;
        if (const auto* t = componentCast<const Text>(item.graphic)) {
            // Must precede addText(), which overwrites the batch fields that flush() reads for the
            // items gathered so far. Each text that shows therefore starts a new batch.
            flush(textures);
            addText(item, *t, view);
            if (mesh_.vertices.empty()) continue;
            tex = batchTexture_;
            hasTex = true;
        } else {
            mesh_.clear();
            item.graphic->buildMesh(item, mesh_);
            if (mesh_.vertices.empty()) continue;
            hasTex = mesh_.texture != nullptr;
            tex = hasTex ? textures.get(mesh_.texture, TextureCache::Sampling::Plain) : 0;
        }
        // Compares the open batch with this item before the fields are replaced. For a text
        // nothing differs here, as addText() has set them already.
        if (hasTex != batchHasTexture_ || (hasTex && tex != batchTexture_)) flush(textures);
        batchHasTexture_ = hasTex;
        batchTexture_ = tex;
        // Worked out once per run of items on the same canvas.
        if (view && item.canvas != billboardOf) {
            // Turn the canvas about its own position so that it faces the camera.
            billboardOf = item.canvas;
            const Node& n = item.canvas->node();
            pivot = n.position();
            const Quaternion cam = Quaternion::lookRotation(view->cameraForward, view->cameraUp);
            // Undoes the canvas's own rotation, then applies the camera's. Vertices turn about
            // pivot, so the canvas stays where it is.
            turn = cam * n.rotation().inverse();
        }
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (UiVertex v : mesh_.vertices) {
            if (view) v.position = pivot + turn * (v.position - pivot);
            vertices_.push_back(v);
        }
        for (std::uint32_t i : mesh_.indices)
            indices_.push_back(base + i);
    }
    flush(textures);
    submit();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

std::size_t UiPass::findScreenCover(std::span<const UiDrawItem> items, int width, int height, Color& color) {
    // Goes from the end, so the topmost cover is found first. The index is tested before it is
    // decremented, so an empty list ends the loop at once; a result of items.size() means that
    // there is no cover.
    for (size_t i = items.size(); i-- > 0;)
        if (coversScreen(items[i], static_cast<float>(width), static_cast<float>(height), mesh_, color))
            return i;
    color = {0, 0, 0, 0};
    return items.size();
}

void UiPass::drawScreen(std::span<const UiDrawItem> items, int width, int height, Color tint,
                        TextureCache& textures) {
    glViewport(0, 0, width, height);
    drawItems(items, screenProjection(width, height), nullptr, tint, textures);
}

void UiPass::prepare(FrameContext& frame) {
    // The list may hold items already. first_ and end_ mark this pass's part as indices, which
    // stay valid when the vector grows and its storage moves.
    first_ = frame.screenItems.size();
    collectUiDrawList(frame.world, CanvasRenderMode::ScreenSpace, frame.screenItems);
    // Canvases come in sorting order, so those above the overlays are the last ones.
    auto& items = frame.screenItems;
    auto top =
        std::find_if(items.begin() + static_cast<std::ptrdiff_t>(first_), items.end(),
                     [](const UiDrawItem& i) { return i.canvas->sortingOrder >= Canvas::kAboveOverlays; });
    top_.assign(top, items.end());
    items.erase(top, items.end());
    end_ = items.size();
}

// Call after prepare() in the same frame, which refills top_; otherwise the items of an earlier
// frame would be appended again.
void UiPass::prepareTop(FrameContext& frame) {
    topFirst_ = frame.screenItems.size();
    frame.screenItems.insert(frame.screenItems.end(), top_.begin(), top_.end());
    topEnd_ = frame.screenItems.size();
}

void UiPass::render(FrameContext& frame) {
    if (frame.hasView) {
        // If the scene canvases were drawn earlier in the frame, that call has already filled
        // overScene_, and only those held back are left to draw.
        if (!frame.sceneCanvasesDrawn) drawSceneCanvases(frame.world, frame.view, frame.textures);
        drawCanvasesOverScene(frame.view, frame.textures);
    }
    frame.drawScreenItems(first_, end_);
}

// Draws the range in two parts round the cover item, which itself is not drawn: with a cover at 4,
// begin 2 and end 8 give items 2 to 3 below it and 5 to 7 above it. Those below get the cover
// colour as tint, or are skipped when covered is set; those above get a zero tint. With coverIndex
// at items.size(), findScreenCover()'s answer for no cover, the whole range is the first part.
void FrameContext::drawScreenItems(std::size_t begin, std::size_t end) {
    const std::span<const UiDrawItem> items(screenItems);
    const std::size_t underEnd = std::min(end, coverIndex);
    if (!covered && begin < underEnd)
        ui.drawScreen(items.subspan(begin, underEnd - begin), width, height, cover, textures);
    const std::size_t aboveBegin = coverIndex < items.size() ? std::max(begin, coverIndex + 1) : end;
    if (aboveBegin < end)
        ui.drawScreen(items.subspan(aboveBegin, end - aboveBegin), width, height, {0, 0, 0, 0}, textures);
}

void UiPass::drawWorld(World& world, const FrameView& view, TextureCache& textures) {
    drawSceneCanvases(world, view, textures);
    drawCanvasesOverScene(view, textures);
}

// Draws the canvases that scene geometry can hide and leaves the others in overScene_ for
// drawCanvasesOverScene(), so a caller may draw other things in between.
void UiPass::drawSceneCanvases(World& world, const FrameView& view, TextureCache& textures) {
    items_.clear();
    collectUiDrawList(world, CanvasRenderMode::World, items_);
    // Those over the scene go last, in their own order, with nothing in front of them.
    overScene_.clear();
    for (const UiDrawItem& item : items_)
        if (item.canvas->overScene) overScene_.push_back(item);
    if (!overScene_.empty())
        std::erase_if(items_, [](const UiDrawItem& item) { return item.canvas->overScene; });
    drawItems(items_, view.viewProj, &view, view.tint, textures);
}

void UiPass::drawCanvasesOverScene(const FrameView& view, TextureCache& textures) {
    drawItems(overScene_, view.viewProj, &view, view.tint, textures, true);
    // Emptied so that a second call in the same frame draws nothing.
    overScene_.clear();
}

} // namespace candy::gl
