# bash completion for vantorel-cli
#
# Commands and options are read from the tool's own --help, so they always
# match the installed version.
_vantorel_cli() {
    local cur prev words cword
    _init_completion || return

    local tool=${words[0]}
    if ((cword == 1)); then
        local commands
        commands=$("$tool" --help 2>/dev/null |
            awk '/^Commands:/ {c = 1; next} c && /^  [a-z]/ {print $1} /^$/ && c {c = 0}' | sort -u)
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    case $prev in
        -o | --output)
            _filedir '@(png|svg)'
            return
            ;;
        --step | --size)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        options=$("$tool" "${words[1]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir vtdc
} && complete -F _vantorel_cli vantorel-cli
