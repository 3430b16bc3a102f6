#pragma once

class Properties;

// Runs the Java program of the finished settings inside this process.
class JVMLauncher {
public:
    explicit JVMLauncher(Properties& properties) : m_properties(properties) {}
    virtual ~JVMLauncher() = default;

    void launch();

private:
    Properties& m_properties;
};
