-- One step of scripts/ardour-session-check.sh, run by Ardour's headless Lua session tool (ardour7-lua) on the
-- "None (Dummy)" backend:
--
--   ardour7-lua ardour-session-check.lua create|reopen|check vst3|lv2 SESSION_FOLDER
--
-- create: a new session with two stereo tracks, each recording a few seconds of the backend's test signal, then
--         Ferrox Stomp on each track; a bounce with its defaults, the user's values set, a bounce, save.
-- reopen: opens the saved session, reads every value, bounces, saves again without touching anything.
-- check:  opens it once more, reads every value and bounces.
--
-- Prints one line per fact for the shell script to compare: "VALUE step track parameter value",
-- "BOUNCE step track file" and "TAKE track offset<TAB>left file<TAB>right file" (the recording a bounce plays).

local step, format, folder = arg[1], arg[2], arg[3]
assert (step and format and folder, "usage: ardour-session-check.lua create|reopen|check vst3|lv2 SESSION_FOLDER")

local sessionName = "ferrox-check"
local pluginName = "Ferrox Stomp"

-- The two tracks: on "off" the pedal is switched off and every other value differs from its default too; on "on"
-- the pedal is on (its default), so every other value shapes the sound that is compared.
local parameters = {
    -- name, ID, value on track "off", value on track "on" (normalised, as a VST3 host sees them), and the range of
    -- the value an LV2 host sees (the parameter's own units)
    { "Power",             "POWER",   0.0,       1.0,      0, 1 },
    { "Level",             "LEVEL",   0.8,       0.3,      0, 100 },
    { "Tone Low",          "TONELO",  0.3,       0.8,      0, 100 },
    { "Tone Hi",           "TONEHI",  0.65,      0.2,      0, 100 },
    { "Dist",              "DIST",    0.77,      0.9,      0, 100 },
    { "Input Gain",        "IGAIN",   0.25,      0.6,      -24, 24 },
    { "Output Gain",       "OGAIN",   0.6,       0.4,      -24, 24 },
    { "Mix",               "MIX",     0.4,       0.7,      0, 100 },
    { "HQ",                "HQ",      1.0,       1.0,      0, 1 },
    { "Noise Gate",        "GATE",    0.2,       0.1,      0, 100 },
    { "Circuit Type",      "MODS",    7.0 / 23,  5.0 / 23, 0, 23 },
    { "Bypass Distortion", "DBYPASS", 1.0,       0.0,      0, 1 },
}
local trackNames = { "off", "on" }

local function pluginType ()
    return format == "vst3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
end

local function findPluginId ()
    for p in ARDOUR.LuaAPI.list_plugins ():iter () do
        if p.name == pluginName and p.type == pluginType () then
            return p.unique_id
        end
    end
    error ("Ardour does not list the " .. format .. " of " .. pluginName .. " (was the VST3 scanned?)")
end

local function wait (seconds)
    ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000))
end

-- The plug-in's control for one parameter, found by its name: a VST3 parameter, or an LV2 control port.
local function control (proc, parameter)
    local auto = proc:to_automatable ()
    local plugin = proc:to_insert ():plugin (0)

    for j = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_label (j) == parameter[1] then
            return auto:automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, j), false)
        end
    end
    error ("no control for " .. parameter[1])
end

-- A VST3 control holds the normalised value; an LV2 control port holds the value in the parameter's own units.
local function toControlValue (parameter, normalised)
    if format == "vst3" then return normalised end
    return parameter[5] + normalised * (parameter[6] - parameter[5])
end

local function fromControlValue (parameter, value)
    if format == "vst3" then return value end
    return (value - parameter[5]) / (parameter[6] - parameter[5])
end

local function pluginOn (track)
    local proc = track:nth_plugin (0)
    assert (not proc:isnil (), "no plug-in on track " .. track:name ())
    return proc
end

local function printValues (label)
    for _, name in ipairs (trackNames) do
        local track = Session:route_by_name (name)
        local proc = pluginOn (track)
        for _, parameter in ipairs (parameters) do
            print (string.format ("VALUE %s %s %s %.6f", label, name, parameter[2],
                                  fromControlValue (parameter, control (proc, parameter):get_value ())))
        end
    end
end

local function bounce (label)
    for _, name in ipairs (trackNames) do
        local track = Session:route_by_name (name):to_track ()
        local take = nil
        for region in track:playlist ():region_list ():iter () do take = region end
        assert (take, "nothing was recorded on track " .. name)
        local first = take:position ():samples ()
        local last = first + take:length ():samples ()
        local region = track:bounce_range (first, last, ARDOUR.InterThreadInfo (), track:main_outs (), false, label .. "-" .. name)
        assert (not region:isnil (), "bounce failed on track " .. name)
        print (string.format ("BOUNCE %s %s %s", label, name, region:source (0):to_filesource ():path ()))
        -- The recorded files the bounce played, one per channel, for the renderer to play too.
        print (string.format ("TAKE %s %d\t%s\t%s", name, take:start ():samples (),
                              take:source (0):to_filesource ():path (), take:source (1):to_filesource ():path ()))
    end
end

AudioEngine:set_backend ("None (Dummy)", "", "")

if step == "create" then
    -- The Dummy backend plays its test signal into every capture port; record it as the tracks' material.
    AudioEngine:set_device_name ("Sine Sweep Swell")
    assert (create_session (folder, sessionName, 48000), "cannot create the session in " .. folder)

    for _, name in ipairs (trackNames) do
        local track = Session:new_audio_track (2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()
        track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
    end

    Session:maybe_enable_record (false)
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    wait (3)
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    wait (1)
    Session:disable_record (false, false)

    local id = findPluginId ()

    for _, name in ipairs (trackNames) do
        local track = Session:route_by_name (name):to_track ()
        track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)

        -- Without the take's short fades the plug-in hears the recording as it was made, as ferrox-render does.
        for region in track:playlist ():region_list ():iter () do
            region:to_audioregion ():set_fade_in_active (false)
            region:to_audioregion ():set_fade_out_active (false)
        end

        local proc = ARDOUR.LuaAPI.new_plugin (Session, id, pluginType (), "")
        assert (not proc:isnil (), "cannot instantiate " .. id)
        assert (track:add_processor_by_index (proc, 0, nil, true) == 0)
    end

    wait (0.5)
    bounce ("defaults")

    for column, name in ipairs (trackNames) do
        local proc = pluginOn (Session:route_by_name (name))
        for _, parameter in ipairs (parameters) do
            control (proc, parameter):set_value (toControlValue (parameter, parameter[2 + column]),
                                                 PBD.GroupControlDisposition.NoGroup)
            print (string.format ("VALUE set %s %s %.6f", name, parameter[2], parameter[2 + column]))
        end
    end

    -- The plug-in takes the values in the next process calls, then plays silence until the defaults bounce has
    -- died away in its filters, as a re-opened session's plug-in has before its bounce.
    wait (2)
    printValues ("created")
    bounce ("created")
    assert (Session:save_state ("", false, false, false, false, false) == 0, "saving failed")
else
    assert (load_session (folder, sessionName), "cannot open the session in " .. folder)
    wait (1)
    printValues (step)
    bounce (step)

    if step == "reopen" then
        assert (Session:save_state ("", false, false, false, false, false) == 0, "saving failed")
    end
end

close_session ()
