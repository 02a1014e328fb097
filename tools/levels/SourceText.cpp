#include "SourceText.h"

#include "ScriptVariables.h"

namespace {

std::string Number(long long value) {
    return std::to_string(value);
}

std::string RecordLine(const ScriptInstr& instr) {
    return "record kind " + Number(instr.kind) + " trigger " + Number(instr.trigger) + " action " +
           Number(instr.action) + " variable " + Number(instr.variable) + " value " +
           Number(instr.value);
}

std::string NamedValue(uint8_t variable, int32_t value) {
    if (IsSwitchVariable(variable) && (value == 0 || value == 1)) {
        return value == 1 ? "on" : "off";
    }
    return Number(value);
}

std::string SetVariableText(const ScriptInstr& instr) {
    if (NamedValueProblem(instr.kind, instr.variable, instr.value).empty()) {
        return VariableName(instr.variable) + " " + NamedValue(instr.variable, instr.value);
    }
    return "variable " + Number(instr.variable) + " " + Number(instr.value);
}

// What the instruction does, or empty when only the record form says it exactly.
std::string OperationText(const ScriptInstr& instr) {
    if (instr.action == SetVariableAction) {
        return SetVariableText(instr);
    }
    if (instr.variable != 0 || instr.value != 0) {
        return {};
    }
    if (instr.action == AdvanceLevelAction) {
        return "advance";
    }
    return "action " + Number(instr.action);
}

} // namespace

std::string InstructionLine(const ScriptInstr& instr) {
    const std::string operation = OperationText(instr);
    if (!operation.empty() && instr.kind == KillInstruction) {
        return "kill " + Number(instr.trigger) + " " + operation;
    }
    if (!operation.empty() && instr.kind == StartInstruction && instr.trigger == 0) {
        return "start " + operation;
    }
    return RecordLine(instr);
}
