/*
 * Draws a frame with OpenGL: the clear, the solid meshes, the sky, the see-through meshes and last
 * the 2D quads. For the scene, culling turns the listed mesh renderers into draw items and
 * instance data, which are sorted, copied to one shared buffer and drawn with one instanced call
 * per run of equal shapes. Meshes and textures go to the GPU on first use, are stamped with the
 * frame number and are freed once they have gone unused for long enough. The passes share GL
 * state, so their order matters.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneList.h"
#include "platform/engine/Runtime.h"
#include "platform/render/GlFunctions.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace Engine {

namespace {

// GPU copies unused for this many frames are freed (shapes that were tweened, atlases dropped).
constexpr uint64_t kEvictAfterFrames = 300;

// The attributes get their locations from the name list passed to Link in Init, so a new or moved
// attribute has to be changed there too. uToLight is a unit vector, or zero when the light has no
// usable direction, which leaves the ambient colour alone.
const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
// Per instance: object to world, its normal matrix, the colour (with alpha) and whether light
// falls on it (1) or it shows its own colour (0).
in mat4 aModel;
in mat3 aNormalMatrix;
in vec4 aColor;
in float aLit;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vColor;
// Fog follows the depth along the view, which varies linearly across a triangle however large,
// so it can be worked out at the corners.
out float vDepth;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Flat shading: the normal is the same at all three corners, so light once per vertex.
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 lit = aColor.rgb * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0));
    vColor = vec4(mix(aColor.rgb, lit, aLit), aColor.a);
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
    gl_Position = uViewProj * world;
}
)";

// With fog from 40 to 160, uFog is (40, 1/120): a depth of 100 gives (100 - 40) / 120 = 0.5, half
// mesh colour and half fog. With (0, 0) the factor is 0 at any depth.
const char* kMeshFragment = R"(
flat in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start); (0, 0) without fog
out vec4 fragColor;
void main() {
    float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, f), vColor.a);
}
)";

// The sky: a grid over the whole screen at the far plane, drawn after the solid meshes so only
// the pixels nothing covers are shaded. Each corner is coloured by how far above or below the
// horizon it looks; the pixels between blend the corners' colours.
const char* kSkyVertex = R"(
in vec2 aPosition;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec3 vColor;
void main() {
    vec4 far = uInverseViewProj * vec4(aPosition, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vColor = dir.y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.55))
                         : mix(uSkyHorizon, uSkyGround, min(-dir.y * 6.0, 1.0));  // 1/6: see below
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Positions come in drawable pixels with y counted from the bottom. On a screen 800 wide, x = 200
// becomes 200 / 800 * 2 - 1 = -0.5.
const char* kUiVertex = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// An alpha-only texture supplies just its red channel, as coverage that scales the quad's alpha;
// other textures are multiplied by the quad's colour in all four channels.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaOnly != 0 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

// The sky grid: columns and rows of quads over the clip square.
constexpr int kSkyColumns = 4, kSkyRows = 24;
// 4 * 24 quads of two triangles each: 576 vertices.
constexpr int kSkyVertices = kSkyColumns * kSkyRows * 6;
// Looking further down than this (the sine of the angle below the horizon) the sky shader gives
// the ground colour alone.
constexpr float kSkyGroundBelow = 1.f / 6;

// Identifies a generated shape in the mesh table. Only the dimensions its kind uses are filled in,
// so it must be built by KeyOf for equal shapes to meet.
struct MeshKey {
    uint32_t kind, sx, sy, sz, radius, height, segments;
    bool operator==(const MeshKey&) const = default;
};

// Bit patterns, so that every shape (even one with a NaN) finds its own entry again.
uint32_t Bits(float f) {
    // Zero and minus zero compare equal but differ in their bits; both leave 0 here and so share
    // one mesh. A NaN is unequal to 0 and keeps its pattern.
    uint32_t bits = 0;
    if (f != 0) std::memcpy(&bits, &f, sizeof bits);  // the web's libc++ has no std::bit_cast
    return bits;
}

// Leaves the fields a kind does not use at zero: two boxes that differ only in `radius` get the
// same key and share one GPU mesh.
MeshKey KeyOf(const MeshShape& s) {
    MeshKey k{uint32_t(s.kind), 0, 0, 0, 0, 0, 0};
    if (s.kind == MeshKind::Box || s.kind == MeshKind::Ramp) {
        k.sx = Bits(s.size.x), k.sy = Bits(s.size.y), k.sz = Bits(s.size.z);
    } else {
        k.radius = Bits(s.radius);
        if (s.kind != MeshKind::Sphere) k.height = Bits(s.height);
        // Clamped as the generator clamps, so 1 and 3 segments, or 200 and 128, do not make two
        // copies of the same mesh.
        k.segments = uint32_t(
            std::clamp(s.segments, MeshGenerator::kMinSegments, MeshGenerator::kMaxSegments));
    }
    return k;
}

struct MeshKeyHash {
    size_t operator()(const MeshKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t v : {k.kind, k.sx, k.sy, k.sz, k.radius, k.height, k.segments})
            h = (h ^ v) * 1099511628211ull;
        return size_t(h);
    }
};

// One generated shape on the GPU. Draw items hold pointers to these entries; an unordered_map does
// not move its elements when it grows, so the pointers last until the entry is erased.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    float radius = 0;
    uint64_t serial = 0;  // creation order: a stable drawing order
    uint64_t lastUsed = 0;
    float nearest = 0;  // while culling: the nearest solid instance of this shape in view
    bool valid = false;
};

// What was last uploaded for one texture. `version` tells of changed pixels, while `instanceId`
// tells when another texture object has come to live at the same address. `seen` separates a new
// entry from one that was examined and refused.
struct GpuTexture {
    GLuint id = 0;
    uint64_t instanceId = 0, version = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
    bool seen = false, usable = false, linear = true;
};

// A mesh that passed culling. Items are small so that sorting moves these and not the instance
// data, which `index` finds again in Upload.
struct DrawItem {
    GpuMesh* mesh;
    bool mirrored;
    uint32_t index;  // into the frame's instance data
    float depth;     // squared distance from the camera (see-through meshes draw far to near)
};

// One drawn mesh as the vertex shader reads it (attributes 2 to 10).
struct Instance {
    // Copied to the GPU byte for byte and read back through offsetof in DrawBatches. With glm's
    // default packing it is 16 + 9 + 4 + 1 = 30 floats, 120 bytes.
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    float lit;
};
constexpr GLuint kInstanceAttribute = 2;
// Four columns of the model matrix, three of the normal matrix, the colour and the lit flag: 4 + 3
// + 1 + 1 = 9 locations, from 2 to 10.
constexpr GLuint kInstanceAttributes = 9;

// Eight tightly packed floats, 32 bytes: position at 0, texture coordinates at 8, colour at 16.
// Init describes this layout to GL once, for the vertex array of the quads.
struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

// Neighbouring quads that one draw call can cover. A clip of zero width means no clipping.
// `firstQuad` counts the quads actually written to the vertex list, not those in the draw list.
struct Batch {
    GLuint texture;
    bool alphaOnly;
    Rect clip;
    int firstQuad, quadCount;
};

double MillisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Holds the GL objects and the lists reused from frame to frame. It keeps references to the window
// and its GL functions, so the window has to outlive it.
struct Renderer::Impl {
    Window& window;
    const GlFunctions& gl;
    std::string header;  // GLSL version line (and precision for ES)

    GLuint meshProgram = 0;
    // Locations stay -1 for a uniform the linker dropped; GL ignores writes to -1, so the setters
    // need no checks.
    GLint uViewProj = -1, uCameraPos = -1, uCameraForward = -1, uToLight = -1, uLightColor = -1, uAmbient = -1,
          uFogColor = -1, uFog = -1;
    GLuint skyProgram = 0, skyVao = 0, skyVbo = 0;
    GLint uSkyInverse = -1, uSkyCamera = -1, uSkyTop = -1, uSkyHorizon = -1, uSkyGround = -1;
    GLuint uiProgram = 0;
    GLint uScreen = -1, uTexture = -1, uAlphaOnly = -1;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // The size of the buffer's storage, not of its contents; it only grows.
    size_t uiVboBytes = 0;
    // How many quads the index buffer covers; DrawUi rewrites the buffer only when a frame needs
    // more.
    int uiIndexQuads = 0;
    GLuint white = 0;
    GLint maxTextureSize = 0;

    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes;
    // Keyed by address, which eviction never follows, so an entry may outlast its texture.
    std::unordered_map<const Texture*, GpuTexture> textures;
    uint64_t frame = 0, meshSerial = 0;
    std::vector<DrawItem> items, seeThrough;
    std::vector<Instance> instances, sorted;
    GLuint instanceVbo = 0;
    size_t instanceVboBytes = 0;
    std::vector<UiVertex> uiVertices;
    std::vector<Batch> batches;
    bool reportedGlError = false;
    int frontFace = -1;  // the winding last set: 0 clockwise, 1 counter-clockwise

    ProgramCache programCache;
    bool keepBinaries = false;  // the context can hand out and take program binaries
    std::string driver;         // its names, part of every program's cache key
    int programsFromCache = 0;

    Impl(Window& w, std::filesystem::path cacheDir)
        : window(w), gl(w.Gl()), programCache(std::move(cacheDir)) {}

    // Needs the GL context still current. Entries whose texture was refused may have id 0, which
    // GL ignores on deletion.
    ~Impl() {
        for (auto& [k, m] : meshes)
            Release(m);
        for (auto& [k, t] : textures)
            gl.DeleteTextures(1, &t.id);
        if (white) gl.DeleteTextures(1, &white);
        if (uiVao) gl.DeleteVertexArrays(1, &uiVao);
        if (uiVbo) gl.DeleteBuffers(1, &uiVbo);
        if (uiIbo) gl.DeleteBuffers(1, &uiIbo);
        if (instanceVbo) gl.DeleteBuffers(1, &instanceVbo);
        if (meshProgram) gl.DeleteProgram(meshProgram);
        if (skyProgram) gl.DeleteProgram(skyProgram);
        if (skyVao) gl.DeleteVertexArrays(1, &skyVao);
        if (skyVbo) gl.DeleteBuffers(1, &skyVbo);
        if (uiProgram) gl.DeleteProgram(uiProgram);
    }

    // Frees the GL objects of one mesh and zeroes their names. The entry itself stays in the
    // table; erasing it is the caller's part.
    void Release(GpuMesh& m) {
        if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
        m.vao = m.vbo = 0;
    }

    // Compiles one stage with the version line put in front, since GLSL wants #version before
    // anything else. On success the caller owns the shader and must delete it; on failure it is
    // deleted here and the driver's log goes into the reason.
    Result<GLuint> Compile(GLenum type, const char* body, const char* what) {
        GLuint s = gl.CreateShader(type);
        std::string source = header + body;
        const char* text = source.c_str();
        gl.ShaderSource(s, 1, &text, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok) return s;
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        gl.DeleteShader(s);
        return Failure{std::string("the ") + what + " shader does not compile: " + log};
    }

    // The program kept from an earlier run under `key`, or 0.
    GLuint FromCache(const char* what, uint64_t key) {
        if (!keepBinaries) return 0;
        auto binary = programCache.Load(what, key);
        if (!binary) return 0;
        GLuint p = gl.CreateProgram();
        // The driver may refuse a binary even though the file was read whole, so the link status
        // decides whether the program is used.
        gl.ProgramBinary(p, binary->format, binary->bytes.data(), GLsizei(binary->bytes.size()));
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            ++programsFromCache;
            return p;
        }
        // Made by another driver build: compiled again, and the file replaced.
        ForgetErrors();
        gl.DeleteProgram(p);
        return 0;
    }

    // Asks the driver for the linked program and stores it under `key`. A failure at any step is
    // passed over: this run already has its program, and the next one merely compiles again.
    void KeepBinary(GLuint p, const char* what, uint64_t key) {
        GLint length = 0;
        gl.GetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
        ProgramBinary binary;
        binary.bytes.resize(size_t(std::max(length, 0)));
        GLsizei got = 0;
        GLenum format = 0;
        if (length > 0)
            gl.GetProgramBinary(p, length, &got, &format, binary.bytes.data());
        // The driver reports how much it really wrote; a refused call leaves 0, which empties the
        // list so that nothing is stored.
        binary.bytes.resize(size_t(std::clamp(got, 0, length)));
        binary.format = format;
        if (!binary.bytes.empty()) programCache.Store(what, key, binary);
        ForgetErrors();
    }

    // Clears what a refused optional call left, so that the setup's own check sees real errors.
    void ForgetErrors() {
        // GL may hold several errors, so they are read until none is left. The limit of 8 keeps a
        // context that answers with an error every time from hanging the setup.
        for (int i = 0; i < 8 && gl.GetError() != GL_NO_ERROR; ++i) {
        }
    }

    // Makes a program, from the cache if it can. The place of a name in `attributes` is its
    // location: with {"aPosition", "aUv", "aColor"}, aUv gets 1. An empty string skips a location
    // that a matrix named earlier already covers.
    Result<GLuint> Link(const char* vs, const char* fs, const char* what,
                        std::initializer_list<const char*> attributes) {
        std::string names;
        for (const char* a : attributes)
            names += std::string(a) + ",";
        // Attribute locations are fixed into the binary at linking, so the names and their order
        // belong to the key as much as the sources do.
        const uint64_t key = ProgramCache::Key({driver, header, vs, fs, names});
        if (GLuint kept = FromCache(what, key)) return kept;
        auto v = Compile(GL_VERTEX_SHADER, vs, what);
        if (!v) return Failure{v.Error()};
        auto f = Compile(GL_FRAGMENT_SHADER, fs, what);
        if (!f) {
            gl.DeleteShader(v.Value());
            return Failure{f.Error()};
        }
        GLuint p = gl.CreateProgram();
        gl.AttachShader(p, v.Value());
        gl.AttachShader(p, f.Value());
        GLuint location = 0;
        for (const char* a : attributes) {
            // Bound locations take effect at the next link, so this has to come before
            // LinkProgram.
            if (*a) gl.BindAttribLocation(p, location, a);
            ++location;
        }
        // The hint also counts only for a link that follows it.
        if (keepBinaries) gl.ProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        gl.LinkProgram(p);
        // Shaders still attached are only marked here, and GL frees them together with the
        // program. Doing it before the status check covers both outcomes.
        gl.DeleteShader(v.Value());
        gl.DeleteShader(f.Value());
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            if (keepBinaries) KeepBinary(p, what, key);
            return p;
        }
        char log[1024] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        gl.DeleteProgram(p);
        return Failure{std::string("the ") + what + " shaders do not link: " + log};
    }

    // Sets up everything that lasts for the renderer's life: programs, uniform locations, the sky
    // grid, the vertex layout of the quads and the white texture. `header`, `driver` and
    // `keepBinaries` have to be settled before the first Link, because its key, its sources and
    // its use of the cache depend on them.
    Result<void> Init() {
        header = window.Api() == GraphicsApi::OpenGLES3
                     ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                     : "#version 330 core\n";
        GLint formats = 0;
        // Program binaries are not part of every context, so the three functions are tested before
        // any use. Without them `formats` stays 0 and every program is compiled.
        if (gl.GetProgramBinary && gl.ProgramBinary && gl.ProgramParameteri)
            gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        ForgetErrors();  // a context without binaries may refuse the query
        keepBinaries = formats > 0 && programCache.Keeps();
        // The names go into each key, so a driver that reports another version finds no match and
        // its programs are compiled afresh.
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION})
            if (const GLubyte* text = gl.GetString(name))
                driver += std::string(reinterpret_cast<const char*>(text)) + "\n";
        // A mat4 takes locations 2 to 5 and a mat3 6 to 8.
        auto mesh = Link(kMeshVertex, kMeshFragment, "mesh",
                         {"aPosition", "aNormal", "aModel", "", "", "", "aNormalMatrix", "", "",
                          "aColor", "aLit"});
        if (!mesh) return Failure{mesh.Error()};
        meshProgram = mesh.Value();
        auto sky = Link(kSkyVertex, kSkyFragment, "sky", {"aPosition"});
        if (!sky) return Failure{sky.Error()};
        skyProgram = sky.Value();
        auto ui = Link(kUiVertex, kUiFragment, "quad", {"aPosition", "aUv", "aColor"});
        if (!ui) return Failure{ui.Error()};
        uiProgram = ui.Value();

        auto u = [&](GLuint p, const char* n) { return gl.GetUniformLocation(p, n); };
        uViewProj = u(meshProgram, "uViewProj");
        uCameraPos = u(meshProgram, "uCameraPos");
        uCameraForward = u(meshProgram, "uCameraForward");
        uToLight = u(meshProgram, "uToLight");
        uLightColor = u(meshProgram, "uLightColor");
        uAmbient = u(meshProgram, "uAmbient");
        uFogColor = u(meshProgram, "uFogColor");
        uFog = u(meshProgram, "uFog");
        uSkyInverse = u(skyProgram, "uInverseViewProj");
        uSkyCamera = u(skyProgram, "uCameraPos");
        uSkyTop = u(skyProgram, "uSkyTop");
        uSkyHorizon = u(skyProgram, "uSkyHorizon");
        uSkyGround = u(skyProgram, "uSkyGround");
        uScreen = u(uiProgram, "uScreen");
        uTexture = u(uiProgram, "uTexture");
        uAlphaOnly = u(uiProgram, "uAlphaOnly");

        // Only the name is made here; Upload gives the buffer its storage when the first mesh is
        // drawn.
        gl.GenBuffers(1, &instanceVbo);
        std::vector<float> grid;
        grid.reserve(size_t(kSkyVertices) * 2);
        for (int r = 0; r < kSkyRows; ++r)
            for (int c = 0; c < kSkyColumns; ++c) {
                // Column 0 spans x from -1 to -0.5, column 1 from -0.5 to 0. Rows are written from
                // the bottom of the screen upwards, which lets DrawSky leave out the lowest ones
                // by starting further into the buffer.
                const float x0 = -1 + 2.f * c / kSkyColumns, x1 = -1 + 2.f * (c + 1) / kSkyColumns;
                const float y0 = -1 + 2.f * r / kSkyRows, y1 = -1 + 2.f * (r + 1) / kSkyRows;
                // Two triangles per quad, both turning counter-clockwise.
                for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1})
                    grid.push_back(v);
            }
        gl.GenVertexArrays(1, &skyVao);
        gl.GenBuffers(1, &skyVbo);
        gl.BindVertexArray(skyVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, skyVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(float)), grid.data(),
                      GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        gl.BindVertexArray(0);
        gl.GenVertexArrays(1, &uiVao);
        gl.GenBuffers(1, &uiVbo);
        gl.GenBuffers(1, &uiIbo);
        gl.BindVertexArray(uiVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);  // kept by the vertex array
        const GLsizei stride = sizeof(UiVertex);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(UiVertex, u)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(UiVertex, r)));
        gl.BindVertexArray(0);

        // Stands in for the texture of plain quads: multiplying by 1 leaves the quad's colour as
        // it is, so they need no shader of their own.
        const uint8_t px[4] = {255, 255, 255, 255};
        gl.GenTextures(1, &white);
        gl.BindTexture(GL_TEXTURE_2D, white);
        SetSampling(false);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);

        // One check at the end covers all the calls above; ForgetErrors has already cleared what
        // the optional binary calls left.
        if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "GL error 0x%04x while setting up", e);
            return Failure{buf};
        }
        return {};
    }

    // Acts on the texture bound at the moment. The minifying filter has to be set: GL's default
    // expects mipmaps, and a texture without them would count as incomplete and not sample its
    // pixels.
    void SetSampling(bool linear) {
        GLint f = linear ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Finds the GPU mesh for the renderer's shape, generating and uploading it the first time that
    // shape is met. Each call stamps the entry with the current frame, which keeps Evict away from
    // it. The caller must check `valid` before drawing.
    GpuMesh& MeshFor(const MeshRenderer& r) {
        MeshShape shape = r.Shape();
        auto [it, inserted] = meshes.try_emplace(KeyOf(shape));
        GpuMesh& m = it->second;
        m.lastUsed = frame;
        // Returns invalid entries as well, so a shape that failed is not generated again while its
        // entry lives.
        if (!inserted) return m;
        m.serial = meshSerial++;
        auto data = MeshGenerator::Generate(shape);
        if (!data || data.Value().vertices.empty()) {
            // Kept as an empty entry, so the message comes once per shape, not every frame.
            Debug::LogWarning(
                "[MeshRenderer] " + r.GetName() + " draws nothing: " +
                    (data ? std::string("the shape has no visible faces") : data.Error()),
                &r);
            return m;
        }
        const auto& v = data.Value().vertices;
        gl.GenVertexArrays(1, &m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.BindVertexArray(m.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data(),
                      GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        // Their pointers are not set here, because the place in the instance buffer differs for
        // every run; DrawBatches sets them.
        for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + kInstanceAttributes; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
        gl.BindVertexArray(0);
        m.count = GLsizei(v.size());
        m.radius = data.Value().boundingRadius;
        m.valid = true;
        return m;
    }

    // The GL texture for a quad's texture, uploaded if it changed; 0 when it cannot be used.
    GLuint TextureFor(const Texture* t, RenderStats& stats) {
        // A quad without a texture samples the white texel.
        if (!t) return white;
        GpuTexture& e = textures[t];
        e.lastUsed = frame;
        // Both the identity and the version must match: an address can be reused by a new texture
        // whose version happens to equal the old one's.
        if (e.seen && e.instanceId == t->GetInstanceID() && e.version == t->Version()) {
            if (e.usable && e.linear != t->filterLinear) {  // sampling needs no new pixels
                gl.BindTexture(GL_TEXTURE_2D, e.id);
                SetSampling(e.linear = t->filterLinear);
            }
            return e.usable ? e.id : 0;
        }
        // Taken before the entry is updated below, since it compares with what the entry held
        // until now.
        bool fresh = !e.seen || e.instanceId != t->GetInstanceID();
        e.seen = true;
        e.instanceId = t->GetInstanceID();
        e.version = t->Version();
        int w = t->width(), h = t->height();
        const auto& px = t->Pixels();
        // Checks the size against the driver's limit and the byte count against the size; GL reads
        // w * h * 4 bytes from the pointer, so a shorter list would be read past its end.
        if (w <= 0 || h <= 0 || w > maxTextureSize || h > maxTextureSize ||
            px.size() != size_t(w) * size_t(h) * 4) {
            // Logged when the texture is new to this entry or could be drawn until now. Further
            // versions that are still unusable stay silent.
            if (e.usable || fresh)
                Debug::LogError("[Renderer] texture " + t->GetName() + " (" + std::to_string(w) +
                                " x " + std::to_string(h) + ", " + std::to_string(px.size()) +
                                " bytes) cannot be drawn; its quads are skipped");
            e.usable = false;
            return 0;
        }
        // A changed texture, or a new one at the same address, goes on using the GL name the entry
        // already has.
        if (!e.id) gl.GenTextures(1, &e.id);
        gl.BindTexture(GL_TEXTURE_2D, e.id);
        SetSampling(e.linear = t->filterLinear);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // At an unchanged size the pixels are replaced within the existing storage; otherwise
        // TexImage2D makes new storage of the right size.
        if (e.width == w && e.height == h && e.usable)
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        else
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          px.data());
        e.width = w, e.height = h;
        e.usable = true;
        ++stats.textureUploads;
        return e.id;
    }

    // Frees GPU copies not used for more than 300 frames. As it looks only at every 64th frame, an
    // unused entry goes between 301 and 364 frames after its last use. Whatever was drawn this
    // frame carries the current stamp and stays.
    void Evict() {
        if (frame % 64 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                Release(it->second);
                // erase returns the next entry, so the iterator is advanced only in the other
                // branch.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                if (it->second.id) gl.DeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Behind everything drawn so far: call with the solid meshes in the depth buffer.
    void DrawSky(const RenderSettings& rs, const glm::mat4& viewProj, Vector3 camPos) {
        // Maps points on the screen back to world space; the vertex shader and looksDown both use
        // it to find where a grid corner looks.
        const glm::mat4 inverse = glm::inverse(viewProj);
        gl.Enable(GL_DEPTH_TEST);
        // The grid lies exactly at the far plane, depth 1, which is also the cleared depth.
        // GL_LESS would reject it everywhere; GL_LEQUAL lets it through where no mesh was drawn.
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_FALSE);
        // The grid turns counter-clockwise, the back side under the winding used for unmirrored
        // meshes, so culling left on could drop all of it.
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_BLEND);
        gl.UseProgram(skyProgram);
        gl.UniformMatrix4fv(uSkyInverse, 1, GL_FALSE, &inverse[0][0]);
        gl.Uniform3f(uSkyCamera, camPos.x, camPos.y, camPos.z);
        gl.Uniform3f(uSkyTop, rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b);
        gl.Uniform3f(uSkyHorizon, rs.skyHorizonColor.r, rs.skyHorizonColor.g,
                     rs.skyHorizonColor.b);
        gl.Uniform3f(uSkyGround, rs.skyGroundColor.r, rs.skyGroundColor.g, rs.skyGroundColor.b);
        // Rows that look so far down that they are all ground colour are left to the clear,
        // which is that colour (see Render).
        int firstRow = 0;
        // True when the view through this screen point is more than 1/6 (as a sine) below the
        // horizon, where the shader's min(-dir.y * 6, 1) has reached 1 and only the ground colour
        // is left.
        auto looksDown = [&](float x, float y) {
            const glm::vec4 far = inverse * glm::vec4(x, y, 1, 1);
            return glm::normalize(Vector3(far) / far.w - camPos).y < -kSkyGroundBelow;
        };
        while (firstRow < kSkyRows) {
            const float top = -1 + 2.f * float(firstRow + 1) / kSkyRows;
            // Testing the two ends of a row's upper edge is enough for that edge: directions
            // steeper than the limit form a convex cone, so what lies between two of them is in it
            // too. The first row that fails ends the search.
            if (!looksDown(-1, top) || !looksDown(1, top)) break;
            ++firstRow;
        }
        gl.BindVertexArray(skyVao);
        // With 5 rows left out, drawing starts at vertex 5 * 4 * 6 = 120 and covers the other 19 *
        // 24 = 456.
        gl.DrawArrays(GL_TRIANGLES, firstRow * kSkyColumns * 6,
                      (kSkyRows - firstRow) * kSkyColumns * 6);
        gl.BindVertexArray(0);
        // DrawScene does not set the depth function again for the see-through meshes, so GL_LESS
        // must be back before this returns.
        gl.DepthMask(GL_TRUE);
        gl.DepthFunc(GL_LESS);
    }

    // Every active mesh inside the view, solid ones in `items` grouped by shape (and mirroring),
    // see-through ones in `seeThrough` far to near; their instance data in `instances`.
    void Cull(const glm::mat4& viewProj, Vector3 camPos, RenderStats& stats) {
        // Frustum planes of the clip volume (-w..w on every axis), for culling by bounding
        // sphere.
        glm::vec4 planes[6];
        // glm stores columns first, so viewProj[c][i] walks along row i. A point is inside when -w
        // <= x <= w, that is when both w + x and w - x are at least 0, and likewise for y and z;
        // each pair gives two planes facing inwards.
        for (int i = 0; i < 3; ++i) {
            glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
            glm::vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
            planes[2 * i] = w + row;
            planes[2 * i + 1] = w - row;
        }
        items.clear();
        seeThrough.clear();
        instances.clear();
        for (MeshRenderer* r : Runtime::Current().Facility<SceneList<MeshRenderer>>().InOrder()) {
            const GameObject* o = r->gameObject();
            if (!o || !o->ActiveInHierarchy()) continue;
            // Written as !(a > 0) so that a NaN alpha is left out along with zero and negative
            // ones.
            if (!r->Enabled() || !(r->color.a > 0)) continue;
            // Asked for before the view test, so a mesh off screen also keeps its GPU copy and
            // does not have to be built again when it comes into view. Its radius is needed for
            // that test as well.
            GpuMesh& mesh = MeshFor(*r);
            if (!mesh.valid) {
                ++stats.meshesInvalid;
                continue;
            }
            const MeshRenderer::Placement& placed = r->Placed();
            const glm::mat4& model = placed.model;
            const float det = placed.det;
            // The negated comparison also catches NaN. For these matrices the placement's normal
            // matrix was not renewed, so they must not reach the instance data.
            if (!(std::abs(det) > 1e-12f) || !std::isfinite(det)) continue;  // flattened
            const float scale = placed.scale;
            // Shapes are centred on their own origin, so the matrix's translation is the middle of
            // the bounding sphere, with the offset already in it.
            glm::vec3 centre(model[3]);
            // A shape of radius 0.5 whose longest axis is scaled by 3 is tested as a sphere of
            // radius 1.5. The planes are not normalised, so the test below multiplies the radius
            // by the length of each plane's normal instead.
            float radius = mesh.radius * scale;
            bool visible = true;
            for (const auto& p : planes)
                if (glm::dot(glm::vec3(p), centre) + p.w <
                    -radius * glm::length(glm::vec3(p))) {
                    visible = false;
                    break;
                }
            if (!visible) {
                ++stats.meshesCulled;
                continue;
            }
            const glm::vec3 d = centre - camPos;
            // The index is the slot the instance data is about to take, so the push to `instances`
            // must follow for each item. The squared distance orders items just as the distance
            // would, without a square root.
            const DrawItem item{&mesh, det < 0, uint32_t(instances.size()), glm::dot(d, d)};
            (r->color.a < 1 ? seeThrough : items).push_back(item);
            instances.push_back({model, placed.normal,
                                 glm::vec4(r->color.r, r->color.g, r->color.b,
                                           std::min(r->color.a, 1.f)),
                                 r->unlit ? 0.f : 1.f});
        }
        // Grouped by shape (and mirroring), each group one instanced draw; the groups with
        // something near go first and each group runs near to far, so hidden pixels fail the
        // depth test before they are shaded.
        for (const DrawItem& item : items)
            item.mesh->nearest = std::numeric_limits<float>::max();
        // A second pass after the reset above, since many items can share one mesh entry.
        for (const DrawItem& item : items)
            item.mesh->nearest = std::min(item.mesh->nearest, item.depth);
        // The serial parts two shapes whose nearest items are equally far away. Without it their
        // items could mix by depth, and DrawBatches, which joins only neighbours, would need many
        // more draws.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            const float na = a.mesh->nearest, nb = b.mesh->nearest;
            if (na != nb) return na < nb;
            if (a.mesh->serial != b.mesh->serial) return a.mesh->serial < b.mesh->serial;
            if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
            return a.depth < b.depth;
        });
        // A stable sort keeps equally distant meshes in the order of the scene list, so their
        // blending does not change over from one frame to the next.
        std::stable_sort(seeThrough.begin(), seeThrough.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    }

    // The instance data in drawing order (solid, then see-through) into the instance buffer.
    void Upload() {
        // The see-through instances start at items.size() in the buffer; DrawScene passes the same
        // number as the base of the second DrawBatches.
        sorted.resize(items.size() + seeThrough.size());
        size_t at = 0;
        for (const auto* list : {&items, &seeThrough})
            for (const DrawItem& item : *list)
                sorted[at++] = instances[item.index];
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t bytes = sorted.size() * sizeof(Instance);
        // Grows to at least twice the old size, so a slowly filling scene seldom reallocates: from
        // room for 100 instances (12000 bytes), a need for 101 makes room for 200.
        if (bytes > instanceVboBytes) {
            instanceVboBytes = std::max(bytes, instanceVboBytes * 2);
            gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceVboBytes), nullptr, GL_STREAM_DRAW);
        }
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sorted.data());
    }

    // Sets what is the same for every mesh in the frame. Uniforms belong to the program and keep
    // their values, so the see-through pass only has to select the program again after the sky.
    void SetSceneUniforms(const RenderSettings& rs, const glm::mat4& viewProj, Vector3 camPos,
                          Vector3 camForward) {
        gl.UseProgram(meshProgram);
        gl.UniformMatrix4fv(uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        gl.Uniform3f(uCameraPos, camPos.x, camPos.y, camPos.z);
        gl.Uniform3f(uCameraForward, camForward.x, camForward.y, camForward.z);
        // The setting says which way the light travels and the shader wants the way back to it,
        // hence the minus sign: (0, -2, 0) becomes (0, 1, 0). A direction of no length, or one
        // that is not finite, leaves zero and so no directed light.
        Vector3 toLight(0);
        if (float len = glm::length(rs.lightDirection); len > 1e-6f && std::isfinite(len))
            toLight = -rs.lightDirection / len;
        gl.Uniform3f(uToLight, toLight.x, toLight.y, toLight.z);
        gl.Uniform3f(uLightColor, rs.lightColor.r, rs.lightColor.g, rs.lightColor.b);
        gl.Uniform3f(uAmbient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
        gl.Uniform3f(uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        if (rs.fog)
            // Fog that ends where it starts is a wall at that distance.
            gl.Uniform2f(uFog, rs.fogStart, 1.f / std::max(rs.fogEnd - rs.fogStart, 1e-4f));
        else
            gl.Uniform2f(uFog, 0, 0);
    }

    // One instanced draw per run of `list` with the same shape and mirroring; `base` is where
    // the list's instances start in the buffer. Answers the number of draws.
    int DrawBatches(const std::vector<DrawItem>& list, size_t base, RenderStats& stats) {
        // Walks the list once, from run to run. Only neighbours are joined, so the order of the
        // list is the order on screen, which the see-through meshes depend on for their blending.
        int draws = 0;
        for (size_t first = 0; first < list.size();) {
            const DrawItem& head = list[first];
            size_t end = first + 1;
            while (end < list.size() && list[end].mesh == head.mesh &&
                   list[end].mirrored == head.mirrored)
                ++end;
            // VertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER, which has to be the
            // instance buffer that Upload bound. Changing the vertex array leaves that binding
            // alone, but binding another buffer between Upload and here would make the instances
            // read from it.
            gl.BindVertexArray(head.mesh->vao);
            // The run's slice of the instance buffer.
            const size_t start = (base + first) * sizeof(Instance);
            // The draw call used here has no first-instance argument, so each run moves the
            // pointers to its own start instead. Run start 10 with base 5 begins at byte 15 * 120
            // = 1800.
            auto at = [&](size_t offset) { return reinterpret_cast<const void*>(start + offset); };
            const GLsizei stride = sizeof(Instance);
            // A matrix attribute takes one location per column, so each column is described
            // separately.
            for (GLuint c = 0; c < 4; ++c)
                gl.VertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                                       at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
            for (GLuint c = 0; c < 3; ++c)
                gl.VertexAttribPointer(kInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                       at(offsetof(Instance, normal) + c * sizeof(glm::vec3)));
            gl.VertexAttribPointer(kInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                                   at(offsetof(Instance, color)));
            gl.VertexAttribPointer(kInstanceAttribute + 8, 1, GL_FLOAT, GL_FALSE, stride,
                                   at(offsetof(Instance, lit)));
            // Our triangles turn clockwise on screen when seen from outside; a mirroring
            // transform turns them the other way.
            if (int f = head.mirrored ? 1 : 0; f != frontFace) {
                gl.FrontFace(f ? GL_CCW : GL_CW);
                frontFace = f;
            }
            gl.DrawArraysInstanced(GL_TRIANGLES, 0, head.mesh->count, GLsizei(end - first));
            // `count` is in vertices, three to a triangle: a box of 36 vertices drawn 10 times
            // adds 120.
            stats.triangles += long(head.mesh->count / 3) * long(end - first);
            ++draws;
            first = end;
        }
        return draws;
    }

    // Reads one error per frame and logs only the first one of the renderer's life.
    void CheckErrors() {
        GLenum e = gl.GetError();
        if (e == GL_NO_ERROR || reportedGlError) return;
        reportedGlError = true;  // once: a broken driver would otherwise flood the log
        char buf[64];
        std::snprintf(buf, sizeof buf, "[Renderer] GL error 0x%04x", e);
        Debug::LogError(buf);
    }
};

// Needs the window's GL context to be current. When the setup fails, `impl` goes out of scope here
// and its destructor frees whatever had been made.
Result<std::unique_ptr<Renderer>> Renderer::Create(Window& window,
                                                   std::filesystem::path programCache) {
    auto impl = std::make_unique<Impl>(window, std::move(programCache));
    if (auto r = impl->Init(); !r) return Failure{"cannot start the renderer: " + r.Error()};
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the code above
// provides.
Renderer::~Renderer() = default;

void Renderer::Render() {
    // An empty list means the scene alone, without quads.
    static const DrawList none;
    Render(none);
}

void Renderer::Render(const DrawList& ui) {
    auto start = std::chrono::steady_clock::now();
    Impl& I = *impl_;
    const GlFunctions& gl = I.gl;
    // Raised before any drawing, since meshes and textures are stamped with it as they are used.
    ++I.frame;
    // Unknown at the start of a frame, so the first draw sets the winding whatever it was left at.
    I.frontFace = -1;
    stats_ = RenderStats{};

    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, I.window.DrawableWidth(), I.window.DrawableHeight());
    // The scissor rectangle and the depth mask limit glClear too, so both are reset before it.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    // Without a runtime or a main camera the screen is cleared to black and only the quads are
    // drawn.
    Camera* cam = Runtime::HasCurrent() ? Camera::main() : nullptr;
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    // The renderer's own settings hold unless the scene has an active component, whose values
    // replace all of them together.
    RenderSettings rs = settings;
    if (cam)
        if (const RenderSettingsComponent* sc = RenderSettingsComponent::Active()) rs = sc->Values();
    // Under a sky the clear is its ground colour: the sky leaves those rows to it.
    if (cam && rs.sky) bg = rs.skyGroundColor;
    gl.ClearColor(bg.r, bg.g, bg.b, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) DrawScene(*cam, rs);
    if (!ui.quads.empty()) DrawUi(ui);

    I.Evict();
    I.CheckErrors();
    // The frame's commands go to the driver now. A window's swap does this too; an off-screen
    // run never swaps, and the driver would hold every frame's buffers until the picture is
    // read back, growing with the number of frames.
    gl.Flush();
    // Time spent on this side only: the GPU may still be working on the commands when it is taken.
    stats_.cpuMilliseconds = MillisecondsSince(start);
}

// Draws the solid meshes first, then the sky into the pixels they left open, then the see-through
// meshes. These write no depth, so a sky drawn after them would paint them over.
void Renderer::DrawScene(const Camera& camera, const RenderSettings& rs) {
    Impl& I = *impl_;
    const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Vector3 camPos = camera.transform()->position();

    I.Cull(viewProj, camPos, stats_);
    stats_.meshesDrawn = int(I.items.size() + I.seeThrough.size());
    const GlFunctions& gl = I.gl;
    // An empty view skips the upload and the uniforms, but may still get its sky.
    if (stats_.meshesDrawn > 0) {
        I.Upload();
        I.SetSceneUniforms(rs, viewProj, camPos, camera.transform()->forward());
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LESS);
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        gl.Disable(GL_BLEND);
        stats_.meshBatches += I.DrawBatches(I.items, 0, stats_);
    }
    if (rs.sky) I.DrawSky(rs, viewProj, camPos);
    if (!I.seeThrough.empty()) {
        // See-through meshes go over the rest, far to near, and hide nothing behind them.
        gl.UseProgram(I.meshProgram);
        // DrawSky switches culling off and selects its own program, so the pass sets its state
        // again and does not count on what the solid pass left.
        gl.Enable(GL_DEPTH_TEST);
        gl.Enable(GL_CULL_FACE);
        gl.Enable(GL_BLEND);
        // The colour is mixed by the source alpha: at 0.25 a mesh gives a quarter and the
        // background three quarters. The alpha channel has factors of its own, which add up
        // coverage instead of squaring the source alpha.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.DepthMask(GL_FALSE);
        stats_.meshBatches += I.DrawBatches(I.seeThrough, I.items.size(), stats_);
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
    gl.BindVertexArray(0);
    // The quads are drawn with neither culling nor depth test; DrawUi relies on both being off.
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
}

// Gathers the quads into vertices and batches first and then draws the batches in list order, so
// later quads cover earlier ones.
void Renderer::DrawUi(const DrawList& ui) {
    Impl& I = *impl_;
    const GlFunctions& gl = I.gl;

    I.uiVertices.clear();
    I.batches.clear();
    // Remembers the last texture so that a run of quads with the same one needs a single lookup.
    // `haveLast` is needed because a null texture is a valid value.
    const Texture* lastTexture = nullptr;
    GLuint lastId = I.white;
    bool haveLast = false;
    for (const auto& q : ui.quads) {
        GLuint id;
        if (haveLast && q.texture == lastTexture) {
            id = lastId;
        } else {
            id = I.TextureFor(q.texture, stats_);
            lastTexture = q.texture, lastId = id, haveLast = true;
        }
        // A quad whose texture cannot be used is left out before it touches the batches, so those
        // around it can still share one.
        if (!id) continue;
        // Gives all unclipped quads the same Rect, so a leftover position in an unused clip does
        // not split a batch.
        Rect clip = q.clip.width == 0 ? Rect{} : q.clip;
        // Only the latest batch can take the quad. Joining an earlier one would draw it below the
        // quads that came in between.
        if (I.batches.empty() || I.batches.back().texture != id ||
            I.batches.back().alphaOnly != q.alphaOnly || !(I.batches.back().clip == clip))
            I.batches.push_back({id, q.alphaOnly, clip, int(I.uiVertices.size() / 4), 0});
        ++I.batches.back().quadCount;
        for (int k = 0; k < 4; ++k)
            I.uiVertices.push_back({q.corners[k].x, q.corners[k].y, q.uv[k].x, q.uv[k].y, q.color.r,
                                    q.color.g, q.color.b, q.color.a});
    }
    int quads = int(I.uiVertices.size() / 4);
    stats_.quads = quads;
    stats_.batches = int(I.batches.size());
    if (quads == 0) return;

    // Binding the vertex array also binds its index buffer, which the BufferData call for the
    // indices below writes to.
    gl.BindVertexArray(I.uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    size_t bytes = I.uiVertices.size() * sizeof(UiVertex);
    if (bytes > I.uiVboBytes) {
        I.uiVboBytes = std::max(bytes, I.uiVboBytes * 2);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(I.uiVboBytes), nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), I.uiVertices.data());
    // The indices depend only on a quad's position in the buffer, so they are kept between frames
    // and rebuilt only to cover more quads.
    if (quads > I.uiIndexQuads) {
        int capacity = std::max(quads, I.uiIndexQuads * 2);
        std::vector<uint32_t> idx;
        idx.reserve(size_t(capacity) * 6);
        // Quad 2 owns vertices 8 to 11 and gets the triangles 8, 9, 10 and 8, 10, 11.
        for (uint32_t q = 0; q < uint32_t(capacity); ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                idx.push_back(q * 4 + k);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)),
                      idx.data(), GL_STATIC_DRAW);
        I.uiIndexQuads = capacity;
    }

    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(I.uiProgram);
    gl.Uniform2f(I.uScreen, float(I.window.DrawableWidth()), float(I.window.DrawableHeight()));
    gl.Uniform1i(I.uTexture, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Neither 0 nor 1, so the first batch always sets the uniform.
    int alphaOnly = -1;
    bool scissor = false;
    for (const auto& b : I.batches) {
        gl.BindTexture(GL_TEXTURE_2D, b.texture);
        if (int a = b.alphaOnly ? 1 : 0; a != alphaOnly) {
            gl.Uniform1i(I.uAlphaOnly, a);
            alphaOnly = a;
        }
        if (b.clip.width == 0) {
            if (scissor) gl.Disable(GL_SCISSOR_TEST), scissor = false;
        } else {
            if (!scissor) gl.Enable(GL_SCISSOR_TEST), scissor = true;
            // Widened to whole pixels, so that a partly covered edge is not cut: x = 10.4 with
            // width 5.2 runs from 10 to 16. The size is kept from going below 0 because GL refuses
            // a negative one.
            float x0 = std::floor(b.clip.x), y0 = std::floor(b.clip.y);
            float x1 = std::ceil(b.clip.x + b.clip.width), y1 = std::ceil(b.clip.y + b.clip.height);
            gl.Scissor(GLint(x0), GLint(y0), GLsizei(std::max(x1 - x0, 0.f)),
                       GLsizei(std::max(y1 - y0, 0.f)));
        }
        // The offset is in bytes: a batch from quad 3 starts at 3 * 6 * 4 = 72.
        gl.DrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(size_t(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
    if (scissor) gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// Reads the window's own framebuffer, so it belongs after Render and before the buffers are
// swapped, when their contents may be lost. GL delivers the bottom row first, just as Image keeps
// it.
Image Renderer::ReadPixels() const {
    const GlFunctions& gl = impl_->gl;
    Image image(impl_->window.DrawableWidth(), impl_->window.DrawableHeight());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Every fourth byte, from 3 on, is an alpha. Blending may have left any value there, so the
    // picture is made opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

// Waits until the GPU has carried out every command given so far, unlike the flush in Render,
// which only sends them off.
void Renderer::Finish() {
    impl_->gl.Finish();
}

// Counted while the renderer is set up, so it ranges from 0 to 3: meshes, sky and quads.
int Renderer::ProgramsFromCache() const {
    return impl_->programsFromCache;
}

}  // namespace Engine
